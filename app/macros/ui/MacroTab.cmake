# The macro tab and the rapid-fire tab of the button screen's assignment panel.
target_sources(t3orb_ui PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/MacroRow.cpp ${CMAKE_CURRENT_LIST_DIR}/MacroRow.h
    ${CMAKE_CURRENT_LIST_DIR}/MacroRowMenu.cpp ${CMAKE_CURRENT_LIST_DIR}/MacroRowMenu.h
    ${CMAKE_CURRENT_LIST_DIR}/MacroTab.cpp ${CMAKE_CURRENT_LIST_DIR}/MacroTab.h
    ${CMAKE_CURRENT_LIST_DIR}/MemoryMeter.cpp ${CMAKE_CURRENT_LIST_DIR}/MemoryMeter.h
    ${CMAKE_CURRENT_LIST_DIR}/RapidFireTab.cpp ${CMAKE_CURRENT_LIST_DIR}/RapidFireTab.h
    ${CMAKE_CURRENT_LIST_DIR}/SelectAllBox.cpp ${CMAKE_CURRENT_LIST_DIR}/SelectAllBox.h
)
