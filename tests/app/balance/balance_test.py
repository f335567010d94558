"""scripts/balance on three levels, two seeds: the CSV's rows, the flags and the charts.

Level 2 is broken on purpose: junk only (the perfect player eats nothing and ends on x1) and
spread out to well over twice the time of the levels around it.
Usage: balance_test.py SOURCE_DIR GULPO
"""

import csv
import json
import shutil
import subprocess
import sys
import tempfile
import unittest
from collections import Counter
from pathlib import Path

SOURCE, GULPO = Path(sys.argv[1]), Path(sys.argv[2])
SEEDS = 2
PLAYERS = ["perfect", "greedy", "random", "human 0.3", "human 0.6", "human 0.9"]
BROKEN = {"class": "Level",
          "foodSpawnSettings": [{"delay": 1.0 if i == 0 else 12.0, "foodIndex": 100 + i % 4}
                                for i in range(8)]}


class BalanceReport(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.temp = tempfile.TemporaryDirectory()
        root = Path(cls.temp.name)
        assets = root / "assets"
        shutil.copytree(SOURCE / "assets", assets)
        settings_path = assets / "GameSettings.json"
        settings = json.loads(settings_path.read_text())
        settings["levels"] = ["levels/level01.json", "levels/broken.json", "levels/level03.json"]
        settings_path.write_text(json.dumps(settings))
        (assets / "levels" / "broken.json").write_text(json.dumps(BROKEN))
        cls.levels = [json.loads((assets / path).read_text()) for path in settings["levels"]]
        cls.out = root / "report"
        cls.report = subprocess.run(
            [SOURCE / "scripts" / "balance", "--gulpo", GULPO, "--assets", assets, "--out",
             cls.out, "--seeds", str(SEEDS), "--jobs", "4"],
            capture_output=True, text=True)
        cls.rows = cls.read("balance.csv")
        cls.flags = cls.read("flags.csv")

    @classmethod
    def tearDownClass(cls):
        cls.temp.cleanup()

    @classmethod
    def read(cls, name):
        path = cls.out / name
        if not path.exists():
            return []
        with path.open() as table:
            return list(csv.DictReader(table))

    def test_the_report_runs_and_names_what_it_wrote(self):
        self.assertEqual(self.report.returncode, 0, self.report.stderr)
        self.assertIn("36 runs of 3 levels", self.report.stdout)

    def test_one_row_per_level_player_and_seed(self):
        keys = Counter((r["level"], r["player"], r["seed"]) for r in self.rows)
        expected = {(str(level), player, str(seed)) for level in (1, 2, 3) for player in PLAYERS
                    for seed in range(1, SEEDS + 1)}
        self.assertEqual(set(keys), expected)
        self.assertEqual(set(keys.values()), {1})

    def test_each_row_tallies_the_food_of_its_level(self):
        for r in self.rows:
            with self.subTest(row=r):
                spawns = self.levels[int(r["level"]) - 1]["foodSpawnSettings"]
                healthy = sum(1 for s in spawns if s["foodIndex"] < 100)
                self.assertIn(r["result"], ("won", "lost"))
                self.assertEqual(int(r["healthy_offered"]), healthy)
                self.assertEqual(int(r["junk_offered"]), len(spawns) - healthy)
                eaten = int(r["healthy_eaten"]) + int(r["junk_eaten"])
                if r["result"] == "won":
                    self.assertEqual(eaten + int(r["passed"]), len(spawns))
                    self.assertEqual(int(r["level_coins"]), int(r["coins"]) * int(r["multiplier"]))
                self.assertGreater(float(r["time"]), 0)

    def test_the_perfect_player_wins_the_sound_levels_on_x10(self):
        perfect = [r for r in self.rows if r["player"] == "perfect" and r["level"] != "2"]
        self.assertEqual({(r["result"], r["multiplier"]) for r in perfect}, {("won", "10")})

    def test_the_broken_level_and_only_it_is_flagged(self):
        found = {(f["level"], f["rule"]) for f in self.flags}
        self.assertIn(("2", "perfect below x10"), found)
        self.assertIn(("2", "longer than its neighbours"), found)
        self.assertEqual({level for level, _ in found}, {"2"}, self.flags)

    def test_the_charts_are_pictures(self):
        for name in ("multiplier.png", "junk.png", "time.png"):
            with self.subTest(chart=name):
                self.assertEqual((self.out / name).read_bytes()[:8], b"\x89PNG\r\n\x1a\n")


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
