#!/bin/bash
# The end-to-end shell helpers, worked on the driver's test window.
set -u
. "$QRL_SOURCE/tests/e2e/lib.sh"
e2e_init driver-lib
E2E_TIMEOUT=10
app="Teste do Condutor Ação"

e2e_start "$E2E_BUILD/tools/qrldrive_testapp.exe"
e2e_wait_window "$app"
e2e_press "$app" "&OK"
e2e_expect_text "$app" "#100" "OK 1"
e2e_check "$app" "Concordo"
e2e_expect_state "$app" "A&lterar..." enabled
e2e_script "$app" <<'EOF'
# several steps in one driver process
press "A&lterar..."
wait-text #100 Alterar
key Enter
wait-text #100 "OK 2"
EOF
e2e_expect_label_contains "$app" LabTitulo "segunda linha"
[ "$(e2e_label "$app" LabStatus)" = "OK 2" ] || e2e_fail "label read wrong"
[ "$(e2e_text "$app" "#103")" = "$(printf 'linha um\nlinha dois çã')" ] || e2e_fail "memo text read wrong"
e2e_items "$app" "#104" | grep -q $'^4\t0\t1\t-\tTQzMsgDlg$' || e2e_fail "list items read wrong"
e2e_click_item "$app" "#104" TQzMsgDlg box
e2e_items "$app" "#104" | grep -q $'^4\t1\t0\t-\tTQzMsgDlg$' || e2e_fail "the item's box was not clicked"
e2e_expect_item "$app" "#104" TQzMsgDlg 0

# One driver session serves every step; a reader that stops early (grep -q
# on the first line) leaves nothing of its reply for the next step.
session="$E2E_DRV_PID"
for _ in 1 2 3; do
  e2e_drive -w "$app" children | grep -q . || e2e_fail "no children listed"
  [ "$(e2e_label "$app" LabStatus)" = "OK 2" ] || e2e_fail "a reply was left for the next step"
done
[ "$E2E_DRV_PID" = "$session" ] || e2e_fail "a step started another driver"

# A condition not met is reported, not hidden: exit code 1 and a message.
code=0
e2e_drive -w "$app" -t 0.3 wait-text "#100" "nunca" 2>"$E2E_SHOTS/miss.err" || code=$?
[ "$code" -eq 1 ] || e2e_fail "a text never shown gave exit code $code"
grep -q 'reads "OK 2"' "$E2E_SHOTS/miss.err" || e2e_fail "no clear message: $(cat "$E2E_SHOTS/miss.err")"

rm -f "$E2E_SHOTS/main.bmp" "$E2E_SHOTS/main.png"
e2e_shot "$app" main --client
[ "$(head -c 2 "$E2E_SHOTS/main.bmp")" = "BM" ] || e2e_fail "the screenshot is not a BMP"
if convert -version 2>/dev/null | grep -q ImageMagick; then
  # The red mark the window paints at (400..439, 10..49) survives into the PNG.
  pixel="$(convert "$E2E_SHOTS/main.png" -format '%[pixel:p{420,30}]' info:)"
  case "$pixel" in
    *"255,0,0"* | red) ;;
    *) e2e_fail "the PNG lost the red mark: $pixel" ;;
  esac
fi

# Paths across the two sides.
[ "$(e2e_win_path /tmp/a/b.bmp)" = 'Z:\tmp\a\b.bmp' ] || e2e_fail "e2e_win_path: $(e2e_win_path /tmp/a/b.bmp)"
[ "$(e2e_unix_path 'Z:\tmp\a')" = /tmp/a ] || e2e_fail "e2e_unix_path Z:"
[ -d "$(e2e_unix_path 'c:\windows\system32')" ] || e2e_fail "e2e_unix_path C: $(e2e_unix_path 'c:\windows')"
[ -d "$(e2e_temp_dir)" ] || e2e_fail "no temporary folder in the prefix"

e2e_press "$app" "&Sair"
e2e_wait_gone "$app"
e2e_wait_exit 20 || e2e_fail "the test window ended with $E2E_EXIT"

# Every process of the prefix ended (as after a test's failure): the next
# step starts a new session.
e2e_detached qrl_wine_end_all
e2e_drive list >/dev/null || e2e_fail "no new session after the prefix's processes ended"
[ "$E2E_DRV_PID" != "$session" ] || e2e_fail "the ended session was used again"
# A session whose program ends without answering says how it ended.
missing="$(
  E2E_DRIVER="$E2E_BUILD/tools/no-such-driver.exe"
  _e2e_session_end DRV
  e2e_drive list 2>&1
)" && e2e_fail "a session with no program answered"
case "$missing" in
  *"session did not answer:"*list*"(its program ended with exit code "[1-9]*) ;;
  *) e2e_fail "the ended session's program was not named: $missing" ;;
esac
e2e_log "ok"
