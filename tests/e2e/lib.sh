# Helpers for the end-to-end tests: start a Windows program under Wine in the
# background and work its windows like a person with the driver qrldrive.
# Source it from bash, then:
#   e2e_init NAME                 set up (screenshot folder, clean-up on exit)
#   e2e_start PROGRAM [ARGS...]   start it in the background under Wine, through
#                                 qrllaunch (CreateProcessW from a Windows program
#                                 that only waits, as deployment tools start it)
#   e2e_wait_window CAPTION       ... e2e_press CAPTION BUTTON ... e2e_shot CAPTION NAME
#   e2e_wait_exit                 wait for it to end; its exit code in E2E_EXIT and returned
# Every helper but e2e_drive, e2e_text and e2e_items ends the test through
# e2e_fail when its condition is not met within the time limit.
# Settings: QRL_BUILD (build/win), QRL_SOURCE, E2E_TIMEOUT (seconds per wait,
# 20), E2E_SHOTS (screenshot folder, $QRL_BUILD/e2e-shots/NAME),
# E2E_WINE_BUILD (a folder with wine/prefix and wine/display whose prefix
# programs run in instead of the build's; the tools stay the build's).

e2e_init() {
  E2E_NAME="$1"
  E2E_SOURCE="${QRL_SOURCE:-$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)}"
  E2E_BUILD="${QRL_BUILD:-$E2E_SOURCE/build/win}"
  E2E_DRIVER="$E2E_BUILD/tools/qrldrive.exe"
  E2E_SHOTS="${E2E_SHOTS:-$E2E_BUILD/e2e-shots/$E2E_NAME}"
  E2E_TIMEOUT="${E2E_TIMEOUT:-20}"
  E2E_PID=""
  # The Wine environment of this test's slot: its prefix is E2E_PREFIX.
  . "$E2E_SOURCE/scripts/wine-common.sh"
  qrl_wine_setup_env "$E2E_BUILD"
  E2E_PREFIX="$WINEPREFIX"
  mkdir -p "$E2E_SHOTS"
  trap e2e_finish EXIT
  [ -f "$E2E_DRIVER" ] || e2e_fail "the driver is not built: $E2E_DRIVER"
  # The slot is this test's alone while it runs: nothing an earlier test left
  # (a program it had to end, an IDE it seeded) may count against it.
  clean_work_dirs
  ide reset
  e2e_session_start
}

# At the test's end, whatever its outcome: the program and the driver
# stopped, every program still running in the background (an IDE stand-in of
# a test that failed halfway) ended with every process of the prefix, and
# the substitute IDE's registry reset, so that the next test in the slot
# starts as this one did.
e2e_finish() {
  e2e_stop
  _e2e_session_end DRV
  local left="" pid
  for pid in $(jobs -pr); do [ "$pid" = "$E2E_IDE_PID" ] || left+=" $pid"; done
  if [ -n "$left" ]; then
    # shellcheck disable=SC2086  # one pid a word
    kill $left 2>/dev/null
    e2e_detached qrl_wine_end_all
  fi
  ide reset
  _e2e_session_end IDE
}

e2e_log() { echo "e2e $E2E_NAME: $*"; }

e2e_fail() {
  echo "e2e $E2E_NAME: FAIL: $*" >&2
  # What the program under test printed (Wine's own messages included).
  if [ -s "${E2E_SHOTS:-}/program.log" ]; then
    echo "e2e $E2E_NAME: its output ends with:" >&2
    tail -n 20 "$E2E_SHOTS/program.log" | sed 's/^/  | /' >&2
  fi
  e2e_stop
  exit 1
}

# The prefix programs run in: this test's slot's, or E2E_WINE_BUILD's.
e2e_prefix() {
  if [ -n "${E2E_WINE_BUILD:-}" ]; then echo "$E2E_WINE_BUILD/wine/prefix"; else echo "$E2E_PREFIX"; fi
}

# Paths between the two sides: Wine shows the Unix root as Z: and the
# prefix's drive_c as C:.
e2e_win_path() { local p="Z:$1"; echo "${p//\//\\}"; }
e2e_unix_path() {
  local p="${1//\\//}" drive rest
  drive="$(echo "${p:0:1}" | tr 'A-Z' 'a-z')"
  rest="${p:2}"
  case "$drive" in
    z) echo "$rest" ;;
    c) echo "$(e2e_prefix)/drive_c$rest" ;;
    *) echo "$(e2e_prefix)/dosdevices/$drive:$rest" ;;
  esac
}
# The user's temporary folder of the prefix (where the setup makes qrl<N>).
e2e_temp_dir() {
  local d
  local prefix
  prefix="$(e2e_prefix)"
  for d in "$prefix/drive_c/users/$(id -un)/Temp" "$prefix/drive_c/users/$(id -un)/AppData/Local/Temp"; do
    [ -d "$d" ] && { echo "$d"; return 0; }
  done
  return 1
}

# The work folders (qrl<N>) in the prefix's temporary folder, and what else
# is named so there: the setup's and the uninstaller's; none may be left.
work_dirs() {
  local temp
  temp="$(e2e_temp_dir)" || e2e_fail "no temporary folder in the prefix"
  find "$temp" -maxdepth 1 -name 'qrl[0-9]*' | sort
}
clean_work_dirs() { work_dirs | while read -r d; do rm -rf "$d"; done; }

# The substitute IDE's tool (seed, set, clear, reset); ide fails the test
# when it fails. ide_out prints what its readers answered (dump, export,
# entry), which change nothing.
# E2E_IDE_AS_RESET names the prefix whose registry is as its last "ide reset"
# left it; anything that may have changed it since (a seed, set or clear, a
# Windows program other than the driver and qrlide's readers) empties it.
# Until then a clear or another reset there has nothing to do and starts no
# program.
E2E_IDE_AS_RESET=""
ide() {
  case "$1" in
  clear | reset) [ "$E2E_IDE_AS_RESET" != "$(e2e_prefix)" ] || return 0 ;;
  esac
  E2E_IDE_AS_RESET=""
  _e2e_session_request IDE "$(_e2e_words "$@")" >/dev/null || e2e_fail "qrlide $*"
  [ "$1" != reset ] || E2E_IDE_AS_RESET="$(e2e_prefix)"
}
ide_out() { _e2e_session_request IDE "$(_e2e_words "$@")" | tr -d '\r'; }

# Runs a Windows program in the foreground, in this test's Wine environment
# (or E2E_WINE_BUILD's).
e2e_wine() {
  case "$1" in "$E2E_DRIVER" | "$E2E_BUILD/ide/qrlide.exe") ;; *) E2E_IDE_AS_RESET="" ;; esac
  local where=(--build "$E2E_BUILD")
  [ -z "${E2E_WINE_BUILD:-}" ] || where=(--wine-dir "$E2E_WINE_BUILD/wine")
  LC_ALL=C.UTF-8 e2e_detached "$E2E_SOURCE/scripts/wine-run.sh" "${where[@]}" --timeout "${E2E_RUN_TIMEOUT:-300}" -- "$@"
}

e2e_start() {
  [ -z "$E2E_PID" ] || e2e_fail "a program is already running"
  local program="$1"
  shift
  case "$program" in /*) program="$(e2e_win_path "$program")" ;; esac
  # Started in the background, where e2e_wine's note would be lost.
  E2E_IDE_AS_RESET=""
  e2e_wine "$E2E_BUILD/tools/qrllaunch.exe" "$program" "$@" >"$E2E_SHOTS/program.log" 2>&1 &
  E2E_PID=$!
  e2e_log "started $(basename "${program//\\//}") $*"
}

# e2e_wait_exit [SECONDS]: the program's exit code, in E2E_EXIT and returned.
# Not in a $(...) subshell: only this shell can collect its child.
e2e_wait_exit() {
  local limit="${1:-$E2E_TIMEOUT}" waited=0
  [ -n "$E2E_PID" ] || e2e_fail "no program is running"
  while kill -0 "$E2E_PID" 2>/dev/null; do
    [ "$waited" -lt "$((limit * 10))" ] || e2e_fail "the program did not end within $limit s"
    sleep 0.1
    waited=$((waited + 1))
  done
  E2E_EXIT=0
  wait "$E2E_PID" || E2E_EXIT=$?
  E2E_PID=""
  return "$E2E_EXIT"
}

# e2e_expect_exit CODE [SECONDS]: waits for the end and fails unless the
# program ended with CODE.
e2e_expect_exit() {
  e2e_wait_exit "${2:-$E2E_TIMEOUT}"
  [ "$E2E_EXIT" = "$1" ] || e2e_fail "exit code $E2E_EXIT, expected $1"
}

# Ends the program if it still runs (only the one this test started).
e2e_stop() {
  if [ -n "${E2E_PID:-}" ] && kill -0 "$E2E_PID" 2>/dev/null; then
    kill "$E2E_PID" 2>/dev/null
    wait "$E2E_PID" 2>/dev/null
    # Ending the Unix side does not end the Windows program: end every
    # process of this test's prefix, so that no window is left for the next
    # test. A program that ended by itself left none.
    e2e_detached qrl_wine_end_all
  fi
  E2E_PID=""
}

# The driver and the substitute IDE's tool each run as one session for the
# whole test ("qrldrive serve", "qrlide serve", in the prefix programs run
# in): each step is a line written to it and a reply read back, instead of a
# Wine process started per step. A session, DRV or IDE, lives in the
# variables E2E_<SESSION>_PID, _IN, _OUT (its pipes) and _PREFIX. The
# driver's is started by e2e_init, the IDE's by its first command; each again
# when it has ended (every process of the prefix ended) or the prefix changed
# (E2E_WINE_BUILD).
E2E_DRV_PID="" E2E_DRV_IN="" E2E_DRV_OUT="" E2E_DRV_PREFIX="" E2E_DRV_OWNER=""
E2E_IDE_PID="" E2E_IDE_IN="" E2E_IDE_OUT="" E2E_IDE_PREFIX="" E2E_IDE_OWNER=""
E2E_SESSION_SEQ=0

_e2e_session_end() {
  local s="$1" pid in out
  pid="$(eval echo "\$E2E_${s}_PID")"
  in="$(eval echo "\$E2E_${s}_IN")"
  out="$(eval echo "\$E2E_${s}_OUT")"
  [ -z "$in" ] || eval "exec {E2E_${s}_IN}>&-"
  [ -z "$out" ] || eval "exec {E2E_${s}_OUT}<&-"
  # Its input closed, the session ends by itself (no other process holds the
  # pipe: see e2e_detached).
  if [ -n "$pid" ]; then
    local waited=0
    while kill -0 "$pid" 2>/dev/null && [ "$waited" -lt 100 ]; do
      sleep 0.1
      waited=$((waited + 1))
    done
    if kill -0 "$pid" 2>/dev/null; then
      echo "e2e $E2E_NAME: the $s session did not end with its input; ending it" >&2
      kill "$pid" 2>/dev/null
    fi
    wait "$pid" 2>/dev/null
  fi
  eval "E2E_${s}_PID='' E2E_${s}_IN='' E2E_${s}_OUT='' E2E_${s}_PREFIX=''"
}
e2e_session_end() { _e2e_session_end DRV; }

# e2e_detached COMMAND...: runs a command without the sessions' pipes. Every
# other program of the test starts so: one that inherited them (a program
# left running, a Wine server it started, the other session) would keep a
# session's input open after the test closed it.
e2e_detached() {
  local close="" s
  for s in DRV IDE; do
    [ -z "$(eval echo "\$E2E_${s}_IN")" ] || close+=" {E2E_${s}_IN}>&- {E2E_${s}_OUT}<&-"
  done
  eval "\"\$@\"$close"
}

# _e2e_session_start SESSION: the session's program started, its pipes open.
_e2e_session_start() {
  local s="$1" program
  _e2e_session_end "$s"
  case "$s" in DRV) program="$E2E_DRIVER" ;; IDE) program="$E2E_BUILD/ide/qrlide.exe" ;; esac
  local fifo="$E2E_SHOTS/session-$s-$BASHPID"
  rm -f "$fifo.in" "$fifo.out"
  mkfifo "$fifo.in" "$fifo.out" || e2e_fail "cannot make the $s session's pipes in $E2E_SHOTS"
  E2E_RUN_TIMEOUT=7200 e2e_wine "$program" serve <"$fifo.in" >"$fifo.out" 2>>"$E2E_SHOTS/session-$s.log" &
  eval "E2E_${s}_PID=\$! E2E_${s}_OWNER=\$BASHPID"
  # The same order as the program's side opens them: no side waits for ever.
  eval "exec {E2E_${s}_IN}>\"\$fifo.in\" {E2E_${s}_OUT}<\"\$fifo.out\""
  rm -f "$fifo.in" "$fifo.out"
  eval "E2E_${s}_PREFIX=\"\$(e2e_prefix)\""
}
e2e_session_start() { _e2e_session_start DRV; }

_e2e_session_ready() {
  local s="$1" pid
  pid="$(eval echo "\$E2E_${s}_PID")"
  if [ -z "$pid" ] || ! kill -0 "$pid" 2>/dev/null || [ "$(eval echo "\$E2E_${s}_PREFIX")" != "$(e2e_prefix)" ]; then
    _e2e_session_start "$s"
  fi
}

# _e2e_session_request SESSION LINE: sends one command line (words as on the
# command line, "quoted" when they hold blanks) and prints its reply; the
# command's exit code is returned (the driver's: 0 done, 1 not met, 2 usage,
# 3 the driver failed). The whole reply is read before any of it is printed,
# so that a reader that stops early (grep -q) cannot leave part of it for
# the next step.
_e2e_session_request() {
  local s="$1"
  _e2e_session_ready "$s"
  E2E_SESSION_SEQ=$((E2E_SESSION_SEQ + 1))
  local id="$BASHPID.$E2E_SESSION_SEQ" reply code="" out=() err=() in out_fd
  in="$(eval echo "\$E2E_${s}_IN")"
  out_fd="$(eval echo "\$E2E_${s}_OUT")"
  # In a subshell, so that a session that has just ended cannot end the test
  # with SIGPIPE.
  (trap '' PIPE; printf '\x1d%s %s\n' "$id" "$2" >&"$in") 2>/dev/null ||
    e2e_fail "the $s session has ended; step: $2"
  while IFS= read -r -t "${E2E_DRV_REPLY_LIMIT:-900}" reply <&"$out_fd"; do
    case "$reply" in
    $'\x1e'*)
      reply="${reply:1}"
      # A reply to an earlier step that was given up on is passed over.
      if [ "${reply#* }" = "$id" ]; then code="${reply%% *}"; break; fi
      out=() err=()
      ;;
    $'\x1f'*) err+=("${reply:1}") ;;
    *) out+=("$reply") ;;
    esac
  done
  if [ -z "$code" ]; then
    _e2e_session_end_status "$s"
    e2e_fail "the $s session did not answer: $2$E2E_SESSION_HOW"
  fi
  [ ${#err[@]} -eq 0 ] || printf '%s\n' "${err[@]}" >&2
  [ ${#out[@]} -eq 0 ] || printf '%s\n' "${out[@]}"
  return "$code"
}
_e2e_request() { _e2e_session_request DRV "$1"; }

# _e2e_session_end_status SESSION: how a session that stopped answering
# ended, in E2E_SESSION_HOW for the failure's message: its program's exit
# status (above 128: the signal that ended it; a Wine server ending every
# process of the prefix kills them), or that it still runs. Only the shell
# that started the session (E2E_<SESSION>_OWNER) may wait for its program.
_e2e_session_end_status() {
  local pid waited=0 status
  E2E_SESSION_HOW=""
  pid="$(eval echo "\$E2E_${1}_PID")"
  [ -n "$pid" ] || return 0
  while kill -0 "$pid" 2>/dev/null && [ "$waited" -lt 20 ]; do
    sleep 0.1
    waited=$((waited + 1))
  done
  if kill -0 "$pid" 2>/dev/null; then
    E2E_SESSION_HOW=" (its program still runs)"
    return 0
  fi
  if [ "$(eval echo "\$E2E_${1}_OWNER")" != "$BASHPID" ]; then
    E2E_SESSION_HOW=" (its program has ended)"
    return 0
  fi
  wait "$pid" 2>/dev/null
  status=$?
  eval "E2E_${1}_PID=''"
  if [ "$status" -gt 128 ]; then
    E2E_SESSION_HOW=" (its program was ended by signal $((status - 128)))"
  else
    E2E_SESSION_HOW=" (its program ended with exit code $status)"
  fi
}

# _e2e_words WORD...: the words as one command line, each "quoted".
_e2e_words() {
  local line="" word
  for word in "$@"; do line+=" \"${word//\"/\"\"}\""; done
  printf '%s' "$line"
}

# The driver itself: e2e_drive [OPTIONS] COMMAND [ARGS]; its exit code is
# returned (0 done, 1 not met, 2 usage).
e2e_drive() { _e2e_request "$(_e2e_words "$@")"; }

# e2e_steps <<EOF ... EOF: driver commands from standard input, one per line
# (words as on the command line, "quoted" when they hold blanks; each names
# its window with -w), waiting up to E2E_TIMEOUT each; blank lines and lines
# starting with '#' are skipped. Stops at the first step that fails and
# returns its exit code.
e2e_steps() {
  local line code
  while IFS= read -r line; do
    case "$line" in '' | \#* | [[:space:]]\#*) continue ;; esac
    _e2e_request "-t $E2E_TIMEOUT ${E2E_STEP_OPTIONS:-}$line" || { code=$?; echo "e2e $E2E_NAME: step failed: $line" >&2; return "$code"; }
  done
}

# e2e_script CAPTION <<EOF ... EOF: the same on window CAPTION unless a line
# names another with -w; the first step that fails ends the test.
e2e_script() {
  E2E_STEP_OPTIONS="-w \"${1//\"/\"\"}\" " e2e_steps || e2e_fail "on \"$1\": a step failed"
}

# Runs a driver command for window CAPTION and fails the test when it fails.
_e2e_must() {
  local caption="$1"
  shift
  e2e_drive -w "$caption" -t "$E2E_TIMEOUT" "$@" || e2e_fail "in \"$caption\": $*"
}

e2e_wait_window() { e2e_drive -w "$1" -t "${2:-$E2E_TIMEOUT}" wait >/dev/null || e2e_fail "window \"$1\" not shown"; }
e2e_wait_window_prefix() {
  e2e_drive -W "$1" -t "${2:-$E2E_TIMEOUT}" wait >/dev/null || e2e_fail "no window captioned \"$1...\""
}
e2e_wait_gone() { e2e_drive -w "$1" -t "${2:-$E2E_TIMEOUT}" wait-gone || e2e_fail "window \"$1\" still shown"; }
e2e_press() { _e2e_must "$1" press "${@:2}"; }
e2e_check() { _e2e_must "$1" check "$2"; }
e2e_uncheck() { _e2e_must "$1" uncheck "$2"; }
e2e_key() { _e2e_must "$1" key "${@:2}"; }
e2e_click_item() { _e2e_must "$1" click-item "${@:2}"; }
# e2e_expect_state CAPTION CONTROL enabled|disabled|checked|unchecked|grayed|visible|hidden|focused
e2e_expect_state() { _e2e_must "$1" wait-state "$2" "$3"; }
e2e_expect_text() { _e2e_must "$1" wait-text "$2" "$3"; }
e2e_expect_text_contains() { _e2e_must "$1" --contains wait-text "$2" "$3"; }
# Labels have no window: the form tells their text by component name when it
# answers the driver's "QrlDriveQuery" message (tools/driver/query.h).
e2e_expect_label() { _e2e_must "$1" wait-label "$2" "$3"; }
e2e_expect_label_contains() { _e2e_must "$1" --contains wait-label "$2" "$3"; }
e2e_label() { e2e_drive -w "$1" -t "$E2E_TIMEOUT" label "$2"; }
# Texts and list items go to standard output (LF line ends, UTF-8).
e2e_text() { e2e_drive -w "$1" -t "$E2E_TIMEOUT" text "$2"; }
e2e_caption() { e2e_drive -w "$1" -t "$E2E_TIMEOUT" caption; }
# Items: index, selected, item data, query result (or -), text; tab-separated.
e2e_items() { e2e_drive -w "$1" -t "$E2E_TIMEOUT" items "${@:2}"; }

# e2e_press_closing CAPTION BUTTON: presses a button that closes its window
# and waits for the window to go.
e2e_press_closing() {
  e2e_press "$1" "$2"
  e2e_wait_gone "$1"
}

# e2e_expect_item CAPTION LIST ITEM DATA: waits until the list's item whose
# text is ITEM carries DATA (a check list's state: 0 unchecked, 1 checked,
# 2 grayed).
e2e_expect_item() { _e2e_must "$1" wait-item "$2" "$3" "$4"; }

# e2e_shot CAPTION NAME [--client]: NAME.bmp in the screenshot folder,
# and NAME.png beside it when ImageMagick is installed.
e2e_shot() {
  local bmp="$E2E_SHOTS/$2.bmp"
  _e2e_must "$1" screenshot "${@:3}" "$(e2e_win_path "$bmp")"
  if convert -version 2>/dev/null | grep -q ImageMagick; then
    convert "$bmp" "$E2E_SHOTS/$2.png" || e2e_fail "cannot convert $bmp"
  fi
  e2e_log "screenshot $bmp"
}

# e2e_set_version SETUP VERSION: the unsigned SETUP's descriptor made to name
# another IDE version, in place ("Version=14" becomes "Version=VERSION", blank
# padded to its length). qrlpack builds no setup that would not install; this
# makes one whose run stops before it reads the archive (a version the setup
# calls damaged, or one whose IDE is missing).
e2e_set_version() {
  python3 - "$1" "$2" <<'PY' || e2e_fail "cannot make $1 name version $2"
import sys
path, version = sys.argv[1], sys.argv[2]
data = open(path, "rb").read()
at = data.rindex(b"\r\nVersion=14\r\n") + 2
new = ("Version=" + version).ljust(10).encode()
assert len(new) == 10
open(path, "wb").write(data[:at] + new + data[at + 10:])
PY
}
