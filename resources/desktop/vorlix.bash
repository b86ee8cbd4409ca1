# bash completion for vorlix: sub-commands, options, and the application names
# `vorlix apps` lists (names with spaces complete as one word).

_vorlix_app_names()
{
    local program=$1 windows_root=$2 typed
    typed=$(dequote "$cur")
    local IFS=$'\n'
    # The names are the lines of `vorlix apps` that are not indented.
    local names
    names=$("$program" ${windows_root:+--windows-root "$windows_root"} apps 2>/dev/null | grep -v '^ ')
    compopt -o filenames 2>/dev/null
    COMPREPLY+=($(compgen -W "$names" -- "$typed"))
}

_vorlix()
{
    local cur prev words cword
    _init_completion || return

    local global="--windows-root --quiet --help --version"
    local command="" windows_root="" i
    for ((i = 1; i < cword; i++)); do
        case ${words[i]} in
            --windows-root) ((i++)); windows_root=$(dequote "${words[i]}") ;;
            -*) ;;
            *) [[ -z $command ]] && command=${words[i]} ;;
        esac
    done

    case $prev in
        --windows-root | --folder | --to)
            _filedir -d
            return
            ;;
        --type)
            # A comma-separated list: complete the part after the last comma.
            local done=""
            [[ $cur == *,* ]] && done=${cur%,*},
            COMPREPLY=($(compgen -P "$done" -W "image video audio flash" -- "${cur##*,}"))
            compopt -o nospace 2>/dev/null
            return
            ;;
        --min-size | --since | --size)
            return
            ;;
    esac

    local options
    case $command in
        "") options="" ;;
        apps) options="--json" ;;
        scan) options="--folder --type --min-size --since --classic-formats --details --json --csv --html --null" ;;
        save) options="--folder --to --type --min-size --since --classic-formats --null --overwrite --by-url" ;;
        thumbnails) options="--folder --to --size --type --min-size --since --classic-formats --json" ;;
        clear) options="--yes" ;;
        help) options="" ;;
    esac

    if [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W "$options $global" -- "$cur"))
        return
    fi
    case $command in
        "") COMPREPLY=($(compgen -W "apps scan save thumbnails clear help" -- "$cur")) ;;
        help) [[ $prev == help ]] && COMPREPLY=($(compgen -W "apps scan save thumbnails clear help" -- "$cur")) ;;
        scan | save | thumbnails | clear)
            # After --folder every word is a folder.
            if [[ " ${words[*]:1:cword-1} " == *" --folder "* ]]; then
                _filedir -d
            else
                _vorlix_app_names "${words[0]}" "$windows_root"
            fi
            ;;
    esac
} &&
    complete -F _vorlix vorlix
