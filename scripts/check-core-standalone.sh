#!/usr/bin/env bash
# Checks that the synthesis core needs nothing beyond the C++ standard library: every header
# that any of its files pulls in, as the compiler itself finds them, lies in synthesis/, in the
# catalogue its texts come from (design/catalogue*, plain C++ too, checked alike), or in the
# compiler's and the C library's own headers. A sound server's, a toolkit's or any other
# library's header is named with the file that includes it.
set -euo pipefail
cd "$(dirname "$0")/.."
compiler=${CXX:-c++}
status=0
for source in synthesis/*.cpp design/catalogue.cpp design/language_choice.cpp design/message_file.cpp; do
    deps=$("$compiler" -std=c++20 -M -MT x -Isynthesis -Idesign "$source" | sed 's/\\$//' | tr ' ' '\n' | grep -v '^x:$' | grep -v '^$')
    while read -r dep; do
        case "$dep" in
        synthesis/* | design/catalogue* | design/language_choice* | design/message_file*) ;;
        /usr/include/c++/* | /usr/include/x86_64-linux-gnu/c++/* | /usr/lib/gcc/* | /usr/lib/llvm-*) ;;
        /usr/include/x86_64-linux-gnu/bits/* | /usr/include/x86_64-linux-gnu/sys/* | /usr/include/x86_64-linux-gnu/gnu/*) ;;
        /usr/include/x86_64-linux-gnu/asm/* | /usr/include/asm-generic/* | /usr/include/linux/*) ;;
        /usr/include/*/*) echo "$source needs $dep" >&2; status=1 ;;
        /usr/include/* | /usr/include/x86_64-linux-gnu/*) ;; # the C library's own
        *) echo "$source needs $dep" >&2; status=1 ;;
        esac
    done <<<"$deps"
done
[ "$status" = 0 ] && echo "synthesis/ and its catalogue need only the standard library"
exit "$status"
