# tuvo-cd: run tuvo, then change this shell to the directory TUVO ended in.
# For bash and zsh: source this file from ~/.bashrc or ~/.zshrc.
tuvo-cd() {
    local cwd_file dir status
    cwd_file=$(mktemp "${TMPDIR:-/tmp}/tuvo-cd.XXXXXXXX") || return
    command tuvo --cwd-file "$cwd_file" "$@"
    status=$?
    if [ -s "$cwd_file" ]; then
        dir=$(cat -- "$cwd_file")
        if [ -d "$dir" ] && [ "$dir" != "$PWD" ]; then
            cd -- "$dir" || status=1
        fi
    fi
    rm -f -- "$cwd_file"
    return $status
}
