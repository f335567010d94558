#!/usr/bin/env python3
"""tools/i18n.py check on a tiny game of its own: one source text, one asset text, one language."""
import json
import os
import subprocess
import sys
import tempfile
import unittest

TOOL = sys.argv.pop(1)

SOURCE = 'void Show() { Tr("LEVEL {level}"); }\n'
HEADER = ('msgid ""\nmsgstr ""\n"Content-Type: text/plain; charset=UTF-8\\n"\n'
          '"Plural-Forms: nplurals=2; plural=(n != 1);\\n"\n"X-Language-Name: Deutsch\\n"\n\n')
GOOD = {"LEVEL {level}": "LEVEL {level}", "WELL FED!": "PAPPSATT!"}


def po(entries, flags=None):
    flags = flags or {}
    text = HEADER
    for msgid, msgstr in entries.items():
        if msgid in flags:
            text += "#, %s\n" % flags[msgid]
        text += "msgid %s\nmsgstr %s\n\n" % (json.dumps(msgid), json.dumps(msgstr, ensure_ascii=False))
    return text


class CheckTest(unittest.TestCase):
    def run_check(self, catalog, source=SOURCE):
        with tempfile.TemporaryDirectory() as root:
            os.makedirs(os.path.join(root, "game"))
            os.makedirs(os.path.join(root, "assets", "i18n"))
            with open(os.path.join(root, "game", "Start.cpp"), "w") as handle:
                handle.write(SOURCE)
            with open(os.path.join(root, "assets", "GameSettings.json"), "w") as handle:
                json.dump({"successCaptions": [{"fromMultiplier": 1, "text": "WELL FED!"}]}, handle)
            subprocess.run([sys.executable, TOOL, "pot", "--root", root], check=True)
            # The sources change after the template was made.
            with open(os.path.join(root, "game", "Start.cpp"), "w") as handle:
                handle.write(source)
            with open(os.path.join(root, "assets", "i18n", "de.po"), "w") as handle:
                handle.write(catalog)
            done = subprocess.run([sys.executable, TOOL, "check", "--root", root],
                                  capture_output=True, text=True)
            return done.returncode, done.stderr

    def test_a_whole_catalog_passes(self):
        code, errors = self.run_check(po(GOOD))
        self.assertEqual(code, 0, errors)

    def test_each_fault_is_refused_by_name(self):
        cases = [
            ("untranslated", po({**GOOD, "WELL FED!": ""}), SOURCE, "untranslated"),
            ("fuzzy", po(GOOD, {"WELL FED!": "fuzzy"}), SOURCE, "fuzzy"),
            ("placeholder", po({**GOOD, "LEVEL {level}": "STUFE {lvl}"}), SOURCE, "placeholders"),
            ("missing from the po", po({"WELL FED!": "PAPPSATT!"}), SOURCE, "lacks 'LEVEL {level}'"),
            ("missing from the template", po(GOOD), SOURCE + 'void Hint() { Tr("NEXT"); }\n',
             "gulpo.pot lacks 'NEXT'"),
        ]
        for name, catalog, source, expected in cases:
            with self.subTest(name):
                code, errors = self.run_check(catalog, source)
                self.assertEqual(code, 1)
                self.assertIn(expected, errors)


if __name__ == "__main__":
    unittest.main()
