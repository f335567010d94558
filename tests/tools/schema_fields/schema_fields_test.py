#!/usr/bin/python3
"""tools/schema_fields.py on small schemas: the fields it writes, and the schemas it refuses
because the loader could not check what an editor would.

usage: schema_fields_test.py SCHEMA_FIELDS_PY
"""

import contextlib
import importlib.util
import io
import json
import pathlib
import sys
import tempfile
import unittest

found = importlib.util.spec_from_file_location("schema_fields", sys.argv.pop(1))
schema_fields = importlib.util.module_from_spec(found)
found.loader.exec_module(schema_fields)


def asset(title="Tuned", properties=None, **extra):
    schema = {"title": title, "type": "object", "required": ["class", "speed"],
              "properties": {"$schema": {"type": "string"}, "class": {"const": title}}}
    schema["properties"].update(properties or {"speed": {"type": "number", "minimum": 0.1,
                                                         "maximum": 50}})
    schema.update(extra)
    return schema


def make(schema, name="Tuned"):
    """(exit code, the header written or the error told) for `schema` saved as
    <name>.schema.json."""
    with tempfile.TemporaryDirectory() as work:
        folder = pathlib.Path(work)
        source = folder / (name + ".schema.json")
        source.write_text(json.dumps(schema))
        told = io.StringIO()
        with contextlib.redirect_stderr(told):
            code = schema_fields.main([str(folder / "out"), str(source)])
        out = folder / "out" / (name + ".schema.h")
        return code, out.read_text() if out.exists() else told.getvalue()


class Writes(unittest.TestCase):
    def test_each_field_with_its_kind_range_and_choices(self):
        code, text = make(asset(properties={
            "speed": {"type": "number", "minimum": 0.1, "maximum": 50},
            "count": {"type": "integer", "minimum": -1, "maximum": 1000},
            "speeds": {"type": "array", "items": {"type": "number", "minimum": 0,
                                                  "maximum": 1e30}},
            "kind": {"enum": [0, 10, 100], "enumDescriptions": ["none", "ten", "a hundred"]},
            "ease": {"enum": ["Linear", "OutBack"]},
            "on": {"type": "boolean"},
            "name": {"type": "string"},
        }))
        self.assertEqual(code, 0)
        for line in [
                "namespace Schema::Tuned {",
                'inline constexpr Engine::Field<float> speed{.name = "speed", .required = true, '
                '.range = {0.1f, 50.0f}};',
                'inline constexpr Engine::Field<int> count{.name = "count", .required = false, '
                '.range = {-1, 1000}};',
                'inline constexpr Engine::Field<float> speeds{.name = "speeds", .required = false,'
                ' .range = {0.0f, 1e+30f}};',
                "inline constexpr int kindChoices[] = {0, 10, 100};",
                'inline constexpr Engine::Field<int> kind{.name = "kind", .required = false, '
                '.choices = kindChoices};',
                'inline constexpr std::string_view easeChoices[] = {"Linear", "OutBack"};',
                'inline constexpr Engine::Field<bool> on{.name = "on", .required = false};',
                'inline constexpr Engine::Field<std::string> name{.name = "name", '
                '.required = false};']:
            self.assertIn(line, text.splitlines())
        self.assertNotIn('"class"', text, "the loader itself reads class and $schema")

    def test_records_by_their_title_through_lists_and_references(self):
        pose = {"title": "Pose", "type": "object", "required": ["fov"],
                "properties": {"fov": {"type": "number", "minimum": 0, "maximum": 170}}}
        code, text = make(asset(properties={
            "speed": {"type": "number", "minimum": 0, "maximum": 1},
            "start": {"$ref": "#/definitions/pose"},
            "poses": {"type": "array", "items": [pose], "additionalItems": pose},
        }, definitions={"pose": pose}))
        self.assertEqual(code, 0)
        self.assertEqual(text.count("namespace Schema::Pose {"), 1)
        self.assertIn('inline constexpr Engine::Field<float> fov{.name = "fov", '
                      '.required = true, .range = {0.0f, 170.0f}};', text)
        self.assertIn('inline constexpr Engine::Field<void> start{.name = "start", '
                      '.required = false};', text)


class Refuses(unittest.TestCase):
    def test_schemas_the_loader_could_not_follow_naming_where(self):
        untitled = {"type": "object", "properties": {"x": {"type": "boolean"}}}
        cases = [
            ("a number without a maximum",
             asset(properties={"speed": {"type": "number", "minimum": 0}}),
             "Tuned.speed: every number needs a minimum and a maximum"),
            ("a list of numbers without a range",
             asset(properties={"speed": {"type": "array", "items": {"type": "integer"}}}),
             "Tuned.speed: every number needs a minimum and a maximum"),
            ("a minimum above the maximum",
             asset(properties={"speed": {"type": "number", "minimum": 2, "maximum": 1}}),
             "Tuned.speed: the minimum is above the maximum"),
            ("a record without a title", asset(properties={"inner": untitled}),
             "Tuned.inner: a record needs a \"title\""),
            ("choices of two kinds", asset(properties={"kind": {"enum": [0, "one"]}}),
             "Tuned.kind: choices are either all integers or all strings"),
            ("fewer names than choices",
             asset(properties={"kind": {"enum": [0, 1], "enumDescriptions": ["none"]}}),
             "Tuned.kind: enumDescriptions needs one entry per choice"),
            ("an empty name for a choice",
             asset(properties={"kind": {"enum": [0, 1], "enumDescriptions": ["none", " "]}}),
             "Tuned.kind: each of enumDescriptions is a name, not empty"),
            ("choices for the items of a list",
             asset(properties={"kinds": {"type": "array", "items": {"enum": [0, 1]}}}),
             "Tuned.kinds: choices for the items of a list are not read"),
            ("two records of one title that differ",
             asset(properties={
                 "a": {"title": "Inner", "type": "object",
                       "properties": {"x": {"type": "boolean"}}},
                 "b": {"title": "Inner", "type": "object",
                       "properties": {"y": {"type": "boolean"}}}}),
             "Tuned.b: two records titled Inner differ"),
            ("a title that is not the file's", asset(title="Other"),
             "the schema's title is 'Other'; expected its file's name"),
            ("a reference outside the schema",
             asset(properties={"speed": {"$ref": "other.json#/speed"}}),
             "only references inside the schema are followed: other.json#/speed"),
        ]
        for what, schema, message in cases:
            with self.subTest(what):
                code, told = make(schema)
                self.assertEqual(code, 1, what + " was taken")
                self.assertIn("Tuned.schema.json: " + message, told)


if __name__ == "__main__":
    unittest.main()
