# tuvo-cd: run tuvo, then change this shell to the directory TUVO ended in.
# For fish: source this file from ~/.config/fish/config.fish, or copy it to
# ~/.config/fish/functions/tuvo-cd.fish.
function tuvo-cd --description 'Run tuvo and follow the directory it ended in'
    set -l tmp /tmp
    set -q TMPDIR; and set tmp $TMPDIR
    set -l cwd_file (mktemp $tmp/tuvo-cd.XXXXXXXX); or return 1
    command tuvo --cwd-file $cwd_file $argv
    set -l run_status $status
    if test -s $cwd_file
        set -l dir (cat -- $cwd_file)
        if test -d "$dir"; and test "$dir" != "$PWD"
            cd -- $dir; or set run_status 1
        end
    end
    rm -f -- $cwd_file
    return $run_status
end
