"""scripts/balance on three levels, two seeds: the CSV's rows, the flags and the charts, and
the same folder compared with a copy of itself and with a copy that differs in one level.

Level 2 is broken on purpose: junk only (the perfect player eats nothing and ends on x1) and
spread out to well over twice the time of the levels around it.
Usage: balance_test.py SOURCE_DIR GULPO
"""

import csv
import importlib.machinery
import importlib.util
import json
import shutil
import statistics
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




def small_folder(root):
    """The shipped assets cut to levels 1 and 3 with the broken level between them."""
    assets = root / "assets"
    shutil.copytree(SOURCE / "assets", assets)
    settings_path = assets / "GameSettings.json"
    settings = json.loads(settings_path.read_text())
    settings["levels"] = ["levels/level01.json", "levels/broken.json", "levels/level03.json"]
    settings_path.write_text(json.dumps(settings))
    (assets / "levels" / "broken.json").write_text(json.dumps(BROKEN))
    return assets, settings["levels"]


def balance(assets, out, *more):
    return subprocess.run(
        [SOURCE / "scripts" / "balance", "--gulpo", GULPO, "--assets", assets, "--out", out,
         "--seeds", str(SEEDS), "--jobs", "6", *more],
        capture_output=True, text=True)


def read(folder, name):
    path = folder / name
    if not path.exists():
        return []
    with path.open() as table:
        return list(csv.DictReader(table))


class BalanceReport(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.temp = tempfile.TemporaryDirectory()
        root = Path(cls.temp.name)
        assets, paths = small_folder(root)
        cls.levels = [json.loads((assets / path).read_text()) for path in paths]
        cls.out = root / "report"
        cls.report = balance(assets, cls.out)
        cls.rows = read(cls.out, "balance.csv")
        cls.flags = read(cls.out, "flags.csv")

    @classmethod
    def tearDownClass(cls):
        cls.temp.cleanup()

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

    def test_the_win_rate_table_counts_the_runs_won(self):
        table = read(self.out, "winrate.csv")
        self.assertEqual([r["level"] for r in table], ["1", "2", "3"])
        for r in table:
            for player in PLAYERS:
                with self.subTest(level=r["level"], player=player):
                    runs = [x for x in self.rows
                            if x["level"] == r["level"] and x["player"] == player]
                    won = sum(x["result"] == "won" for x in runs)
                    self.assertEqual(float(r[player]), 100 * won / len(runs))

    def test_each_look_sold_has_the_level_after_which_each_skill_buys_it(self):
        table = read(self.out, "unlocks.csv")
        looks = json.loads((SOURCE / "assets" / "LooksSettings.json").read_text())["looks"][1:]
        self.assertEqual([(r["look"], int(r["price"])) for r in table],
                         [(look["name"], look["price"]) for look in looks])
        for skill in ("human 0.3", "human 0.6", "human 0.9"):
            with self.subTest(skill=skill):
                levels = [int(r[skill]) for r in table if r[skill]]
                self.assertTrue(levels, "three levels played again and again pay for a look")
                self.assertEqual(levels, sorted(levels))
                self.assertEqual(len(set(levels)), len(levels), "one purchase per start screen")
        self.assertIn("Looks: the level after which each is bought",
                      (self.out / "report.html").read_text())
        self.assertIn("looks, the level after which each is bought", self.report.stdout)

    def test_the_charts_are_pictures_on_one_page_without_the_flat_players(self):
        for name in ("multiplier.png", "winrate.png", "junk.png", "time.png"):
            with self.subTest(chart=name):
                self.assertEqual((self.out / name).read_bytes()[:8], b"\x89PNG\r\n\x1a\n")
        page = (self.out / "report.html").read_text()
        self.assertEqual(page.count("<img src=\"data:image/png;base64,"), 4)
        self.assertIn("perfect below x10", page)
        self.assertIn("<h2>Win rate per level (%)</h2>", page)
        self.assertIn("Players: perfect, human 0.3, human 0.6, human 0.9 (greedy, random: "
                      "--all-players)", page)


class CurveTable(unittest.TestCase):
    """The curve table of the small folder: its figures are those of the runs; its targets
    reach past the folder's three levels and are told as not checked. Then the same folder in
    relaxed mode, whose runs are slower."""

    @classmethod
    def setUpClass(cls):
        cls.temp = tempfile.TemporaryDirectory()
        root = Path(cls.temp.name)
        assets, _ = small_folder(root)
        cls.out, cls.relaxed_out = root / "normal", root / "relaxed"
        cls.report = balance(assets, cls.out)
        cls.relaxed = balance(assets, cls.relaxed_out, "--relaxed")

    @classmethod
    def tearDownClass(cls):
        cls.temp.cleanup()

    def test_the_table_holds_each_players_median_and_win_rate_of_its_runs(self):
        rows = read(self.out, "balance.csv")
        table = read(self.out, "curve.csv")
        self.assertEqual([r["level"] for r in table], ["1", "2", "3"])
        for r in table:
            for player in ["perfect", "human 0.9", "human 0.6", "human 0.3"]:
                with self.subTest(level=r["level"], player=player):
                    runs = [x for x in rows if x["level"] == r["level"] and x["player"] == player]
                    self.assertEqual(float(r[player + " median"]),
                                     statistics.median(float(x["multiplier"]) for x in runs))
                    self.assertEqual(float(r[player + " win rate"]),
                                     statistics.mean(100 * (x["result"] == "won") for x in runs))

    def test_the_table_and_its_targets_are_printed(self):
        self.assertEqual(self.report.returncode, 0, self.report.stderr)
        lines = self.report.stdout.splitlines()
        title = lines.index(" curve table: median multiplier and win rate, seeds 1-2, first "
                            "tries, lost = x0, 390x844:")
        self.assertRegex(lines[title + 1],
                         r"^  level +perfect +human 0\.9 +human 0\.6 +human 0\.3$")
        self.assertRegex(lines[title + 3], r"^ +2 +x\d+ +\d+% +x")
        self.assertEqual(lines[title + 5], " curve targets:")
        targets = read(self.out, "targets.csv")
        self.assertEqual(len(targets), 8)
        for t in targets:
            self.assertEqual((t["result"], t["detail"]),
                             ("not checked", "not checked: the folder has 3 levels"))
            self.assertIn(f"  not checked: {t['target']} ({t['detail']})", lines)
        self.assertIn("<h2>Curve targets</h2>", (self.out / "report.html").read_text())

    def test_relaxed_mode_plays_slower_and_checks_its_own_target(self):
        self.assertEqual(self.relaxed.returncode, 0, self.relaxed.stderr)
        self.assertIn(" curve table (relaxed mode):", self.relaxed.stdout)
        targets = read(self.relaxed_out, "targets.csv")
        self.assertEqual([t["target"] for t in targets],
                         ["human 0.3 (relaxed): loses at most 5% of first tries on every level "
                          "1-20"])

        def perfect_time(out):
            return statistics.mean(float(x["time"]) for x in read(out, "balance.csv")
                                   if x["player"] == "perfect" and x["level"] == "1")
        self.assertGreater(perfect_time(self.relaxed_out), 2 * perfect_time(self.out))


def curve(levels=20, **players):
    """A curve table meeting every target, with the given players' [(median, win rate)] in
    place of its own."""
    table = {"perfect": [(10, 100)] * levels, "human 0.9": [(10, 100)] * 15 + [(9, 100)] * 5,
             "human 0.6": [(8, 100)] * 10 + [(8, 90)] * 10, "human 0.3": [(7, 100)] * 20}
    table.update({name.replace("_", " "): values for name, values in players.items()})
    return {name: values[:levels] for name, values in table.items()}


class CurveTargets(unittest.TestCase):
    def test_each_target_is_missed_on_its_own_fault_and_met_at_its_bounds(self):
        script = load_script()
        strong = [(10, 100)] * 15 + [(9, 100)] * 5
        cases = [  # the table's changes, the targets missed (by their first words)
            ({}, []),
            ({"human_0.9": [(9, 100)] + strong[1:]}, ["human 0.9: x10 median"]),
            ({"human_0.9": strong[:15] + [(10, 100)] * 3 + [(9, 100)] * 2},
             ["human 0.9: x9 or lower"]),
            ({"human_0.9": strong[:19] + [(6.5, 90)]}, ["human 0.9: never below"]),
            ({"human_0.9": strong[:19] + [(7, 90)]}, []),
            ({"human_0.9": strong[:19] + [(9, 80)]}, ["human 0.9: loses at most"]),
            ({"human_0.6": [(8, 100)] * 20}, ["human 0.6: loses 5-25%"]),
            ({"human_0.6": [(8, 100)] * 10 + [(8, 95)] * 10}, []),
            ({"human_0.6": [(8, 100)] * 10 + [(7, 75)] * 10}, []),
            ({"human_0.6": [(8, 100)] * 10 + [(7, 70)] * 10}, ["human 0.6: loses 5-25%"]),
            ({"human_0.3": [(7, 80)] + [(7, 100)] * 19}, ["human 0.3: loses at most 10%"]),
            ({"human_0.3": [(7, 100)] * 9 + [(5.5, 100)] + [(7, 100)] * 10},
             ["human 0.3: x6 median"]),
            ({"perfect": [(10, 100)] * 19 + [(10, 90)]}, ["perfect: x10"]),
        ]
        for change, missed in cases:
            with self.subTest(change=change):
                targets = script.curve_targets(curve(**change), False)
                self.assertEqual(len(targets), 8)
                self.assertEqual([text for text, met, _ in targets if met is not True],
                                 [text for text, _, _ in targets
                                  if any(text.startswith(m) for m in missed)])
                self.assertEqual(sum(met is False for _, met, _ in targets), len(missed))

    def test_relaxed_mode_allows_no_loss_above_5_percent_on_any_level(self):
        script = load_script()
        for weak, met in (([(7, 100)] * 20, True), ([(7, 100)] * 19 + [(7, 95)], True),
                          ([(7, 100)] * 6 + [(7, 90)] + [(7, 100)] * 13, False)):
            with self.subTest(weak=weak):
                [(text, result, detail)] = script.curve_targets(curve(**{"human_0.3": weak}), True)
                self.assertEqual(result, met, detail)

    def test_a_short_folder_leaves_the_targets_beyond_it_unchecked(self):
        script = load_script()
        targets = script.curve_targets(curve(levels=10), False)
        self.assertEqual([met for _, met, _ in targets],
                         [True, None, None, None, None, True, True, None])


def junk_added(level, count):
    """`level` with `count` junk items put after every third item, the rest at its end."""
    spawns, added = [], 0
    for index, spawn in enumerate(level["foodSpawnSettings"]):
        spawns.append(spawn)
        if index % 3 == 2 and added < count:
            spawns.append({"delay": 1.0, "foodIndex": 100 + added % 4})
            added += 1
    spawns += [{"delay": 1.0, "foodIndex": 100 + i % 4} for i in range(added, count)]
    return {**level, "foodSpawnSettings": spawns}


class Comparison(unittest.TestCase):
    """The small folder with twelve junk items added to level 3 and its belt three times as fast,
    against the folder itself; and
    the folder against an unchanged copy."""

    @classmethod
    def setUpClass(cls):
        cls.temp = tempfile.TemporaryDirectory()
        root = Path(cls.temp.name)
        cls.baseline, paths = small_folder(root)
        copy = root / "copy"
        shutil.copytree(cls.baseline, copy)
        changed = root / "changed"
        shutil.copytree(cls.baseline, changed)
        level = changed / paths[2]
        level.write_text(json.dumps(junk_added(json.loads(level.read_text()), 12)))
        # A fast belt too: on a slow one a new player sees each item long enough to tell junk.
        settings_path = changed / "GameSettings.json"
        settings = json.loads(settings_path.read_text())
        settings["foodSpeed"][2] *= 3
        settings_path.write_text(json.dumps(settings))
        cls.out, cls.same = root / "compared", root / "unchanged"
        cls.report = balance(changed, cls.out, "--baseline", cls.baseline)
        cls.unchanged = balance(copy, cls.same, "--baseline", cls.baseline, "--all-players")

    @classmethod
    def tearDownClass(cls):
        cls.temp.cleanup()

    def test_only_the_changed_level_is_flagged(self):
        self.assertEqual(self.report.returncode, 0, self.report.stderr)
        self.assertIn("72 runs of 3 levels", self.report.stdout)
        flags = read(self.out, "flags.csv")
        self.assertTrue(flags, self.report.stdout)
        self.assertEqual({f["level"] for f in flags}, {"3"}, flags)
        for f in flags:
            self.assertIn(f["rule"], ("median moved", "win rate moved"))
            self.assertRegex(f["detail"], r"^human 0\.[36]: ")

    def test_an_unchanged_folder_flags_nothing(self):
        self.assertEqual(self.unchanged.returncode, 0, self.unchanged.stderr)
        self.assertEqual(read(self.same, "flags.csv"), [])
        self.assertIn("no level moved against the baseline", self.unchanged.stdout)
        self.assertIn("level 2: perfect below x10", self.unchanged.stdout,
                      "the design checks are still told")
        for row in read(self.same, "compare.csv"):
            self.assertEqual((row["median_change"], row["win_rate_change"]), ("0", "0"), row)

    def test_the_changes_are_those_of_the_two_runs(self):
        now, before = read(self.out, "balance.csv"), read(self.out, "baseline.csv")
        table = read(self.out, "compare.csv")
        self.assertEqual({(r["level"], r["player"]) for r in table},
                         {(str(level), p) for level in (1, 2, 3) for p in PLAYERS})
        for r in table:
            with self.subTest(level=r["level"], player=r["player"]):
                def runs(rows):
                    return [x for x in rows
                            if x["level"] == r["level"] and x["player"] == r["player"]]
                for rows, prefix in ((now, ""), (before, "baseline_")):
                    multipliers = [float(x["multiplier"]) for x in runs(rows)]
                    won = [100 * (x["result"] == "won") for x in runs(rows)]
                    self.assertEqual(float(r[prefix + "median"]), statistics.median(multipliers))
                    self.assertEqual(float(r[prefix + "win_rate"]), statistics.mean(won))
                self.assertEqual(float(r["median_change"]),
                                 float(r["median"]) - float(r["baseline_median"]))
                self.assertEqual(float(r["win_rate_change"]),
                                 float(r["win_rate"]) - float(r["baseline_win_rate"]))
                if r["level"] != "3":
                    self.assertEqual((r["median_change"], r["win_rate_change"]), ("0", "0"))

    def test_the_page_shows_the_findings_and_every_chart(self):
        page = (self.out / "report.html").read_text()
        self.assertEqual(page.count("<img src=\"data:image/png;base64,"), 5)
        self.assertIn("<td class=flag>", page)
        for f in read(self.out, "flags.csv"):
            self.assertIn(f["detail"], page.replace("&gt;", ">"))
        everyone = (self.same / "report.html").read_text()
        self.assertIn("Players: perfect, greedy, random, human 0.3, human 0.6, human 0.9.",
                      everyone)


def load_script():
    loader = importlib.machinery.SourceFileLoader("balance", str(SOURCE / "scripts" / "balance"))
    module = importlib.util.module_from_spec(importlib.util.spec_from_loader("balance", loader))
    loader.exec_module(module)
    return module


class Thresholds(unittest.TestCase):
    def test_a_move_is_flagged_from_its_threshold_on_for_the_weak_and_middle_player(self):
        script = load_script()
        cases = [  # player, median change, win rate change, rules flagged
            ("human 0.3", -2, 0, ["median moved"]),
            ("human 0.6", 2, -20, ["median moved", "win rate moved"]),
            ("human 0.3", 1.5, 19.5, []),
            ("human 0.6", 0, 20, ["win rate moved"]),
            ("human 0.9", -10, -100, []),
            ("greedy", 10, 100, []),
            ("human 0.3", None, None, []),
        ]
        for player, median_change, win_change, rules in cases:
            with self.subTest(player=player, median=median_change, win_rate=win_change):
                row = {"level": 4, "player": player, "baseline_median": 8, "median": 8,
                       "median_change": median_change, "baseline_win_rate": 60,
                       "win_rate": 60, "win_rate_change": win_change}
                flags = script.compare_flags([row], 2, 20)
                self.assertEqual([rule for _, rule, _ in flags], rules)
                self.assertTrue(all(level == 4 for level, _, _ in flags))


class Unlocks(unittest.TestCase):
    def test_the_cheapest_look_paid_for_is_bought_one_per_start_screen(self):
        script = load_script()
        cases = [  # coins per level, looks, last level, expected
            ([100, 100, 300], [("A", 150), ("B", 150), ("C", 1000)], 20,
             {"A": 2, "B": 3, "C": 9}),
            ([100, 100, 300], [("A", 150), ("B", 150), ("C", 1000)], 8,
             {"A": 2, "B": 3, "C": None}),
            ([1000], [("A", 100), ("B", 100)], 5, {"A": 1, "B": 2}),
            ([50], [("dear", 300), ("cheap", 100)], 10, {"dear": 8, "cheap": 2}),
            ([0], [("A", 10)], 50, {"A": None}),
        ]
        for coins, looks, last, expected in cases:
            with self.subTest(coins=coins, looks=looks, last=last):
                self.assertEqual(script.unlock_levels(coins, looks, last), expected)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
