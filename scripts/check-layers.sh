#!/usr/bin/env bash
# Checks that the includes follow the layers: engine/ uses only the C++ standard library,
# framework/ nothing of the application (engine, resources, docview, frames, cli), and cli/
# neither Qt nor the framework. Prints every offending file, line and include; the exit
# status is 1 when there is one. Reads the git-tracked and the new, unignored files.
set -euo pipefail
cd "$(dirname "$0")/.."

# The headers of the C++ standard library, with the C library's own names (<locale.h>).
std_headers=" algorithm any array atomic barrier bit bitset cassert cctype cerrno cfenv cfloat
charconv chrono cinttypes climits clocale cmath codecvt compare complex concepts
condition_variable coroutine csetjmp csignal cstdarg cstddef cstdint cstdio cstdlib cstring
ctime cuchar cwchar cwctype deque exception execution expected filesystem format
forward_list fstream functional future initializer_list iomanip ios iosfwd iostream istream
iterator latch limits list locale map memory memory_resource mutex new numbers numeric
optional ostream queue random ranges ratio regex scoped_allocator semaphore set
shared_mutex source_location span spanstream sstream stack stdexcept stop_token streambuf
string string_view syncstream system_error thread tuple type_traits typeindex typeinfo
unordered_map unordered_set utility valarray variant vector version assert.h ctype.h
errno.h fenv.h float.h inttypes.h limits.h locale.h math.h setjmp.h signal.h stdarg.h
stddef.h stdint.h stdio.h stdlib.h string.h time.h uchar.h wchar.h wctype.h "
std_headers=${std_headers//$'\n'/ }

# Prints "why" for an include that file may not have, nothing when it may.
forbidden() {
    local file=$1 target=$2 angle=$3 layer=${1%%/*}
    # A path from the file's folder up ("../resources/ids.h") names the folder after "../".
    [ "$angle" = 0 ] && [[ $target == ../* ]] && target=${target#../}
    local top=${target%%/*}
    [ "$top" = "$target" ] && top=""
    # A quoted include without a folder is a header beside the file.
    [ "$angle" = 0 ] && [ -z "$top" ] && top=$layer
    case $layer in
    engine)
        if [ "$angle" = 1 ]; then
            [[ $std_headers == *" $target "* ]] || echo "engine/ includes only the standard library"
        elif [ "$top" != engine ]; then
            echo "engine/ includes only the standard library and engine/"
        fi
        ;;
    framework)
        case $top in
        engine | resources | docview | frames | cli)
            echo "framework/ includes nothing of the application ($top/)" ;;
        esac
        ;;
    cli)
        case $top in
        framework | resources | docview | frames) echo "cli/ includes neither Qt nor the framework ($top/)" ;;
        esac
        if [ "$angle" = 1 ] && [[ $target =~ ^(Q|Qt|qt) ]]; then
            echo "cli/ includes neither Qt nor the framework"
        fi
        ;;
    esac
}

status=0
while IFS= read -r -d '' file; do
    [ -f "$file" ] || continue
    while IFS= read -r hit; do
        line=${hit%%:*}
        text=${hit#*:}
        if [[ $text =~ \#[[:space:]]*include[[:space:]]*\<([^\>]+)\> ]]; then
            target=${BASH_REMATCH[1]} angle=1
        elif [[ $text =~ \#[[:space:]]*include[[:space:]]*\"([^\"]+)\" ]]; then
            target=${BASH_REMATCH[1]} angle=0
        else
            continue
        fi
        why=$(forbidden "$file" "$target" "$angle")
        if [ -n "$why" ]; then
            echo "$file:$line: $text  -- $why" >&2
            status=1
        fi
    done < <(grep -nE '^[[:space:]]*#[[:space:]]*include' "$file" || true)
done < <(git ls-files -z --cached --others --exclude-standard -- 'engine/*' 'framework/*' 'cli/*' |
    grep -zE '\.(h|hpp|cpp|cc)$')
[ $status -eq 0 ] && echo "check-layers.sh: every include follows the layers"
exit $status
