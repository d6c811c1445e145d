#!/usr/bin/env bash
# Checks one language of the HTML guide, as the package installs it, with axe-core (pinned by the lock file in
# tests/guide_axe, its checksum checked by npm) in Debian's Chromium, and fails on any
# violation, each named with the elements it was found on.
#   check-guide-axe.sh GUIDE_FOLDER WORK_FOLDER
set -euo pipefail
guide=$1
work=$2
source_dir=$(cd "$(dirname "$0")/.." && pwd)

mkdir -p "$work"
cp "$source_dir/tests/guide_axe/package.json" "$source_dir/tests/guide_axe/package-lock.json" "$work/"
if [ ! -f "$work/node_modules/axe-core/axe.min.js" ]; then
    (cd "$work" && npm ci --ignore-scripts --no-audit --no-fund --loglevel=error >/dev/null)
fi

# A copy of the guide that runs axe once it has loaded and writes what it found into the page.
page="$work/page"
rm -rf "$page"
cp -r "$guide" "$page"
cp "$work/node_modules/axe-core/axe.min.js" "$page/"
cat > "$work/run-axe.html" <<'EOF'
<script src="axe.min.js"></script>
<script>
axe.run(document, {resultTypes: ["violations"]}).then(function (result) {
  var found = result.violations.map(function (v) {
    return {id: v.id, help: v.help, nodes: v.nodes.map(function (n) { return n.target.join(" "); })};
  });
  var out = document.createElement("pre");
  out.id = "axe-result";
  out.textContent = JSON.stringify(found);
  document.body.appendChild(out);
});
</script>
EOF
python3 - "$page/index.html" "$work/run-axe.html" <<'EOF'
import sys
page, script = sys.argv[1], open(sys.argv[2], encoding="utf-8").read()
text = open(page, encoding="utf-8").read()
if "</body>" not in text:
    sys.exit("check-guide-axe: the guide has no </body>")
open(page, "w", encoding="utf-8").write(text.replace("</body>", script + "</body>", 1))
EOF

chromium --headless --no-sandbox --disable-gpu --no-first-run --user-data-dir="$work/profile" \
    --virtual-time-budget=20000 --dump-dom "file://$page/index.html" >"$work/dom.html" 2>"$work/chromium.log"

python3 - "$work/dom.html" <<'EOF'
import html, json, re, sys
dom = open(sys.argv[1], encoding="utf-8").read()
found = re.search(r'<pre id="axe-result">(.*?)</pre>', dom, re.S)
if not found:
    sys.exit("check-guide-axe: axe-core gave no result (see chromium.log)")
violations = json.loads(html.unescape(found.group(1)))
for v in violations:
    print("%s: %s: %s" % (v["id"], v["help"], ", ".join(v["nodes"])))
print("%d violations" % len(violations))
sys.exit(1 if violations else 0)
EOF
