# Sourced by the benches that time the program: whether the machine is quiet enough for figures
# that can be compared with others.

# "<idle %> <steal %>" of all CPUs over the next half second, from /proc/stat. Time stolen by the
# hypervisor counts as busy: the program would not have had it.
cpu_shares() {
    local a b
    read -r -a a </proc/stat
    sleep 0.5
    read -r -a b </proc/stat
    local idle=$(((b[4] + b[5]) - (a[4] + a[5])))
    local steal=$((b[8] - a[8]))
    local total=0 i
    for i in 1 2 3 4 5 6 7 8; do total=$((total + b[i] - a[i])); done
    if [ "$total" -gt 0 ]; then
        echo "$((100 * idle / total)) $((100 * steal / total))"
    else
        echo "100 0"
    fi
}

# Waits (up to 30 s) until the CPUs are at least 85 % idle and sets MACHINE_IDLE and MACHINE_STEAL
# to the shares it saw last. When they never were that idle, it says so on standard error and ends
# the bench with exit code 3, unless $1 is not empty ("report anyway"): then it warns that the
# figures are not comparable.
check_machine_idle() {
    local anyway=${1:-} idle steal deadline=$((SECONDS + 30))
    while true; do
        read -r idle steal < <(cpu_shares)
        [ "$idle" -ge 85 ] && break
        if [ "$SECONDS" -ge "$deadline" ]; then
            local load
            load=$(cut -d' ' -f1-3 /proc/loadavg)
            if [ -z "$anyway" ]; then
                echo "the machine is busy (CPUs $idle % idle, $steal % stolen, load average $load):" \
                    "no figures reported (--anyway reports them)" >&2
                exit 3
            fi
            echo "BUSY MACHINE: CPUs $idle % idle, $steal % stolen, load average $load;" \
                "the figures below are not comparable" >&2
            break
        fi
    done
    MACHINE_IDLE=$idle
    MACHINE_STEAL=$steal
}
