# The macro creator and editor: the full-screen overlay, its action list and the move dialog.
target_sources(t3orb_ui PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/EnterClicks.cpp ${CMAKE_CURRENT_LIST_DIR}/EnterClicks.h
    ${CMAKE_CURRENT_LIST_DIR}/MacroActionList.cpp ${CMAKE_CURRENT_LIST_DIR}/MacroActionList.h
    ${CMAKE_CURRENT_LIST_DIR}/MacroOverlay.cpp ${CMAKE_CURRENT_LIST_DIR}/MacroOverlay.h
    ${CMAKE_CURRENT_LIST_DIR}/MacroPictures.cpp ${CMAKE_CURRENT_LIST_DIR}/MacroPictures.h
    ${CMAKE_CURRENT_LIST_DIR}/MouseButtonNumber.h
    ${CMAKE_CURRENT_LIST_DIR}/MoveDialog.cpp ${CMAKE_CURRENT_LIST_DIR}/MoveDialog.h
)
