#!/usr/bin/python3
"""Shows that the schemas under assets/schema/ and the loader agree.

They agree because the loader reads every field through what the build makes of the schemas
(tools/schema_fields.py): the ranges and choices below are taken from the schemas alone, and
`gulpo` is run on them. Every shipped asset names its class's schema and is valid against it (a
real JSON Schema validator, Debian's python3-jsonschema); every bad asset of a table, every
number just outside the range its schema gives and every value that is none of its choices is
refused by both the schema and `gulpo` (exit 2, the file and field named); every number at the
ends of its range, and the first and the last of every list of choices, is taken by both.

usage: check_schemas.py GULPO ASSETS
"""

import copy
import json
import pathlib
import shutil
import subprocess
import sys
import tempfile

import jsonschema

GULPO = pathlib.Path(sys.argv[1])
ASSETS = pathlib.Path(sys.argv[2])
SCHEMAS = ASSETS / "schema"
failures = []


def fail(text):
    failures.append(text)
    print("FAIL: " + text)


def shipped_assets():
    """Every asset file, as (path relative to assets/, its JSON)."""
    for path in sorted(ASSETS.rglob("*.json")):
        relative = path.relative_to(ASSETS)
        if relative.parts[0] != "schema":
            yield relative.as_posix(), json.loads(path.read_text())


def validator_for(class_name):
    schema = json.loads((SCHEMAS / (class_name + ".schema.json")).read_text())
    return jsonschema.Draft7Validator(schema)


def schema_errors(relative, document):
    return list(validator_for(document["class"]).iter_errors(document))


def run_gulpo(folder):
    """Loads `folder` and plays one frame headless: (exit code, standard error)."""
    data = folder.parent / "data"
    shutil.rmtree(data, ignore_errors=True)
    done = subprocess.run(
        [str(GULPO), "--headless", "--frames", "1", "--assets", str(folder), "--data-dir", str(data)],
        capture_output=True, text=True, timeout=60)
    if done.returncode == 2 and data.exists():
        fail(folder.name + ": the data folder was made before the assets were refused")
    return done.returncode, done.stderr


class Variant:
    """A copy of the shipped assets with files changed, checked by the schema and by gulpo."""

    def __init__(self, work, changes):
        self.folder = work / "assets"
        shutil.rmtree(self.folder, ignore_errors=True)
        shutil.copytree(ASSETS, self.folder)
        self.documents = {}
        for relative, change in changes.items():
            text = change if isinstance(change, str) else json.dumps(change, indent=2)
            (self.folder / relative).write_text(text)
            self.documents[relative] = text

    def schema_refuses(self):
        for relative, text in self.documents.items():
            try:
                document = json.loads(text)
            except ValueError:
                continue  # not JSON at all: refused whatever the schema says
            if isinstance(document, dict) and not schema_errors(relative, document):
                return False
        return True


def check_shipped():
    classes = set()
    for relative, document in shipped_assets():
        class_name = document.get("class")
        classes.add(class_name)
        schema_file = SCHEMAS / (str(class_name) + ".schema.json")
        if not schema_file.is_file():
            fail(relative + ": no schema for class " + str(class_name))
            continue
        named = document.get("$schema")
        target = (ASSETS / relative).parent / str(named)
        if named is None or target.resolve() != schema_file.resolve():
            fail(relative + ": $schema is " + json.dumps(named) + "; expected the path to " +
                 schema_file.relative_to(ASSETS).as_posix())
        for error in schema_errors(relative, document):
            fail(relative + ": " + error.message)
    for schema_file in sorted(SCHEMAS.glob("*.schema.json")):
        jsonschema.Draft7Validator.check_schema(json.loads(schema_file.read_text()))
        if schema_file.name.split(".")[0] not in classes:
            fail(schema_file.name + ": no shipped asset uses it")


def field_path(path):
    """["foodSpawnSettings", 0, "delay"] -> "foodSpawnSettings[0].delay", as gulpo writes it."""
    text = ""
    for part in path:
        text += "[%d]" % part if isinstance(part, int) else ("." if text else "") + part
    return text


def resolve(schema, root):
    while "$ref" in schema:
        node = root
        for part in schema["$ref"].lstrip("#/").split("/"):
            node = node[part]
        schema = node
    return schema


def limited_values(document, schema, root, path=()):
    """(path, schema) of each value whose schema gives a range or a list of choices; lists by
    their last entry."""
    schema = resolve(schema, root)
    if isinstance(document, dict):
        for key, value in document.items():
            sub = schema.get("properties", {}).get(key)
            if sub is not None:
                yield from limited_values(value, sub, root, path + (key,))
    elif isinstance(document, list):
        items = schema.get("items")
        if isinstance(items, list):  # a first entry of its own, then additionalItems
            items = items[0] if len(document) == 1 else schema.get("additionalItems")
        if document and items is not None:
            last = len(document) - 1
            yield from limited_values(document[last], items, root, path + (last,))
    elif "enum" in schema or ("minimum" in schema and "maximum" in schema):
        yield path, schema


def outside(schema):
    """Values just outside what the schema allows, and the two it allows at its ends."""
    if "enum" in schema:
        choices = schema["enum"]
        if all(isinstance(c, str) for c in choices):
            return [choices[0] + "x", choices[-1].lower()], choices[0], choices[-1]
        unused = next(n for n in range(min(choices), max(choices) + 2) if n not in choices)
        return [min(choices) - 1, unused, max(choices) + 1], choices[0], choices[-1]
    low, high = schema["minimum"], schema["maximum"]
    step = 1 if schema.get("type") == "integer" else max(abs(low), abs(high), 1) * 0.01
    return [low - step, high + step], low, high


def with_value(document, path, value):
    changed = copy.deepcopy(document)
    node = changed
    for part in path[:-1]:
        node = node[part]
    node[path[-1]] = value
    return changed


# Numbers whose ends a schema cannot check alone: the caption bands rise, and each look and theme
# has an id of its own, which only the loader can tell, so a last band moved down to 1, or a last
# look given the first one's id 0, is refused by the loader only.
ORDERED = ("successCaptions", "looks", "themes")


def check_ranges(work):
    """Each ranged number just outside its range, and each value that is none of its choices,
    is refused by both; all of them at their lower ends (first choices), and then at their
    upper ends (last choices), are taken by both."""
    at_ends = {"min": {}, "max": {}}
    for relative, document in shipped_assets():
        schema = json.loads((SCHEMAS / (document["class"] + ".schema.json")).read_text())
        for end in at_ends:
            at_ends[end][relative] = copy.deepcopy(document)
        for path, limits in limited_values(document, schema, schema):
            bad_values, low, high = outside(limits)
            for value in bad_values:
                bad = Variant(work, {relative: with_value(document, path, value)})
                field = field_path(path)
                if not bad.schema_refuses():
                    fail("%s: %s = %r is taken by the schema" % (relative, field, value))
                code, errors = run_gulpo(bad.folder)
                if code != 2 or relative not in errors or field not in errors:
                    fail("%s: %s = %r: gulpo exit %d, %s" % (relative, field, value, code,
                                                              errors.strip()))
            if path[0] not in ORDERED:
                at_ends["min"][relative] = with_value(at_ends["min"][relative], path, low)
            at_ends["max"][relative] = with_value(at_ends["max"][relative], path, high)
    for end, changes in at_ends.items():
        good = Variant(work, changes)
        for relative, document in changes.items():
            for error in schema_errors(relative, document):
                fail("every number at its %s: %s: %s" % (end, relative, error.message))
        code, errors = run_gulpo(good.folder)
        if code != 0:
            fail("every number at its %s: gulpo exit %d, %s" % (end, code, errors.strip()))


def shipped(relative):
    return json.loads((ASSETS / relative).read_text())


def edited(relative, edit):
    document = shipped(relative)
    edit(document)
    return document


def without(relative, key):
    return edited(relative, lambda d: d.pop(key))


def renamed(relative, key, new_key):
    return edited(relative, lambda d: d.__setitem__(new_key, d.pop(key)))


def setting(relative, key, value):
    return edited(relative, lambda d: d.__setitem__(key, value))


GAME, PLAYER, CAMERA, LEVEL = ("GameSettings.json", "PlayerSetting.json", "MainCameraSettings.json",
                               "levels/level01.json")
LOOKS = "LooksSettings.json"

# (what, file, its new content, what gulpo's message holds)
BAD_ASSETS = [
    ("a misspelt optional field", GAME,
     renamed(GAME, "junkFoodPrefabStartIndex", "junkFoodPrefabStartIdex"),
     "junkFoodPrefabStartIdex is not a known field; did you mean junkFoodPrefabStartIndex?"),
    ("a misspelt required field", PLAYER, renamed(PLAYER, "turnDelay", "turnDelya"),
     "turnDelya is not a known field; did you mean turnDelay?"),
    ("a field no class has", CAMERA, setting(CAMERA, "zoom", 2), "zoom is not a known field"),
    ("an unknown field in a pose", CAMERA,
     edited(CAMERA, lambda d: d["stateGame"].__setitem__("fox", 50)),
     "stateGame.fox is not a known field; did you mean fov?"),
    ("a missing required field", GAME, without(GAME, "levels"), "levels is missing"),
    ("text for a number", PLAYER, setting(PLAYER, "vomitingDelay", "1.5"),
     "vomitingDelay is \"1.5\"; expected a number"),
    ("a fraction for an integer", GAME, setting(GAME, "junkFoodPrefabStartIndex", 50.5),
     "junkFoodPrefabStartIndex is 50.5; expected an integer"),
    ("foodSpeed 1e-30", GAME, setting(GAME, "foodSpeed", [1e-30]), "foodSpeed[0] is 1e-30"),
    ("foodSpeed 1e39", GAME, setting(GAME, "foodSpeed", [1.5, 1e39]), "foodSpeed[1] is 1e+39"),
    ("no speeds", GAME, setting(GAME, "foodSpeed", []), "foodSpeed is an empty list"),
    ("no levels", GAME, setting(GAME, "levels", []), "levels is an empty list"),
    ("a level outside the folder", GAME, setting(GAME, "levels", ["../GameSettings.json"]),
     "levels[0] is \"../GameSettings.json\"; expected a path inside assets/"),
    ("a delay of 1e30", LEVEL,
     edited(LEVEL, lambda d: d["foodSpawnSettings"][1].__setitem__("delay", 1e30)),
     "foodSpawnSettings[1].delay is 1e+30"),
    ("an unknown food id", LEVEL,
     edited(LEVEL, lambda d: d["foodSpawnSettings"][4].__setitem__("foodIndex", 14)),
     "foodSpawnSettings[4].foodIndex is 14; expected one of 0, 1, 10,"),
    ("an empty level", LEVEL, setting(LEVEL, "foodSpawnSettings", []),
     "foodSpawnSettings is an empty list"),
    ("pusherAnimationTime 1e30", GAME, setting(GAME, "pusherAnimationTime", 1e30),
     "pusherAnimationTime is 1e+30"),
    ("weigherAnimationTime 1e30", GAME, setting(GAME, "weigherAnimationTime", 1e30),
     "weigherAnimationTime is 1e+30"),
    ("junkFoodPrefabStartIndex -5", GAME, setting(GAME, "junkFoodPrefabStartIndex", -5),
     "junkFoodPrefabStartIndex is -5"),
    ("junkToLose -1", GAME, setting(GAME, "junkToLose", -1), "junkToLose is -1"),
    ("a first caption band above 1", GAME,
     edited(GAME, lambda d: d["successCaptions"][0].__setitem__("fromMultiplier", 2)),
     "expected a list whose first band starts at multiplier 1"),
    ("an empty caption", GAME,
     edited(GAME, lambda d: d["successCaptions"][1].__setitem__("text", "")),
     "successCaptions[1].text is \"\""),
    ("maxHeadScale 0", PLAYER, setting(PLAYER, "maxHeadScale", 0), "maxHeadScale is 0"),
    ("maxHeadScale negative", PLAYER, setting(PLAYER, "maxHeadScale", -1.5),
     "maxHeadScale is -1.5"),
    ("an ease with no name", CAMERA,
     edited(CAMERA, lambda d: d["stateGame"].__setitem__("ease", "OutBonce")),
     "stateGame.ease is \"OutBonce\""),
    ("a position of two numbers", CAMERA,
     edited(CAMERA, lambda d: d["stateStart"].__setitem__("localPosition", [0, 1])),
     "stateStart.localPosition is [0,1]; expected a list of 3 numbers"),
    ("the schema of another class", LEVEL, setting(LEVEL, "$schema", "../schema/GameSettings.schema.json"),
     "$schema is \"../schema/GameSettings.schema.json\"; expected \"../schema/Level.schema.json\""),
    ("a frame rate of 0", "engine.json", setting("engine.json", "targetFrameRate", 0),
     "targetFrameRate is 0"),
    # Deep enough for the loader's limit, shallow enough for Python's parser to hand the schema.
    ("a look's colour not in #rrggbb", LOOKS,
     edited(LOOKS, lambda d: d["looks"][2].__setitem__("body", "orange")),
     "looks[2].body is \"orange\"; expected a colour written #rrggbb"),
    ("a misspelt hat", LOOKS, edited(LOOKS, lambda d: d["looks"][1].__setitem__("hat", "Crwon")),
     "looks[1].hat is \"Crwon\"; expected one of"),
    ("a misspelt field of a theme", LOOKS,
     edited(LOOKS, lambda d: d["themes"][1].__setitem__("skye", d["themes"][1].pop("sky"))),
     "themes[1].skye is not a known field; did you mean sky?"),
    ("six gifts", LOOKS, edited(LOOKS, lambda d: d["giftCoins"].pop()),
     "expected a list of 7 gifts"),
    ("500 nested lists in a field", PLAYER,
     json.dumps(shipped(PLAYER))[:-1] + ', "turnDelay": ' + "[" * 500 + "]" * 500 + "}",
     "nested deeper than 64 lists and objects"),
]


def check_bad_assets(work):
    for what, relative, content, message in BAD_ASSETS:
        bad = Variant(work, {relative: content})
        if not bad.schema_refuses():
            fail(what + ": taken by the schema")
        code, errors = run_gulpo(bad.folder)
        if code != 2 or relative not in errors or message not in errors:
            fail("%s: gulpo exit %d, %s (expected %s)" % (what, code, errors.strip()[:300], message))


def main():
    check_shipped()
    with tempfile.TemporaryDirectory(prefix="gulpo-schemas-") as work:
        check_bad_assets(pathlib.Path(work))
        check_ranges(pathlib.Path(work))
    if failures:
        print("%d failure(s)" % len(failures))
        return 1
    print("the shipped assets, %d bad assets and every ranged number and choice agree with the "
          "schemas" % len(BAD_ASSETS))
    return 0


sys.exit(main())
