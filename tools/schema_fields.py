#!/usr/bin/python3
"""Turns the assets' JSON Schemas into C++ headers of the fields the loaders read.

The schemas under assets/schema/ are the one place an asset's field names, which of them are
required, the ranges of its numbers and the choices of its enumerations are written. Editors
check the files against them as they are typed; the build runs this script, and the loaders read
every field through the constants it writes, so the game refuses exactly what an editor flags.

Each object a schema describes (the asset itself, and every record inside it: the items of a
list, a definition it refers to) becomes a namespace Schema::<title> holding one
Engine::Field<Kind> per property. A nested record needs a "title", the name of the C++ record
that reads it; records of the same title must describe the same fields.

A list of choices may name each one for editors ("enumDescriptions", in the order of "enum");
the loader does not read the names, but a list of them that does not match the choices one for
one is refused, since an editor would show a name beside the wrong choice.

usage: schema_fields.py OUTPUT_FOLDER SCHEMA...
writes OUTPUT_FOLDER/<name>.schema.h for each SCHEMA named <name>.schema.json
"""

import json
import pathlib
import sys

# Read by the asset loader itself, before the asset's class reads the rest.
LOADER_FIELDS = ("$schema", "class")


class SchemaError(Exception):
    pass


def resolve(schema, root):
    """The schema `schema` stands for, following "$ref": "#/definitions/..." links."""
    seen = 0
    while "$ref" in schema:
        reference = schema["$ref"]
        if not reference.startswith("#/"):
            raise SchemaError("only references inside the schema are followed: " + reference)
        node = root
        for part in reference[2:].split("/"):
            node = node[part]
        schema = node
        seen += 1
        if seen > 16:
            raise SchemaError("references go round in a circle: " + reference)
    return schema


def float_literal(number):
    text = repr(float(number))
    return text + "f" if ("e" in text or "." in text) else text + ".0f"


def int_literal(number):
    if isinstance(number, bool) or not isinstance(number, int):
        raise SchemaError("%r is not an integer" % (number,))
    return str(number)


def string_literal(text):
    return json.dumps(text, ensure_ascii=True)


def numbers_of(schema, root):
    """The schema of the numbers a field holds: the field's own, or its list's items'."""
    schema = resolve(schema, root)
    if schema.get("type") == "array" and isinstance(schema.get("items"), dict):
        return resolve(schema["items"], root)
    return schema


class Field:
    """One property: its C++ kind, and the range or choices the loader checks."""

    def __init__(self, name, schema, required, root, where):
        self.name = name
        self.required = required
        self.where = where + "." + name
        self.kind = "void"
        self.range = None
        self.choices = None
        values = numbers_of(schema, root)
        if "enum" in values:
            self.choose(values["enum"], values is not resolve(schema, root))
            self.check_names(values)
        elif values.get("type") in ("number", "integer"):
            self.limit(values)
        elif values.get("type") == "string":
            # A plain string, or a reference to another asset by its path.
            self.kind = "std::string"
        elif values.get("type") == "boolean":
            self.kind = "bool"

    def choose(self, choices, in_list):
        if in_list:
            raise SchemaError(self.where + ": choices for the items of a list are not read")
        if choices and all(isinstance(c, int) and not isinstance(c, bool) for c in choices):
            self.kind = "int"
            self.choices = [int_literal(c) for c in choices]
        elif choices and all(isinstance(c, str) for c in choices):
            self.kind = "std::string"
            self.choices = [string_literal(c) for c in choices]
        else:
            raise SchemaError(self.where + ": choices are either all integers or all strings")

    def check_names(self, values):
        """An editor shows enumDescriptions[i] beside enum[i]: one name per choice, or a name
        would sit beside the wrong choice."""
        if "enumDescriptions" not in values:
            return
        names = values["enumDescriptions"]
        if not isinstance(names, list) or len(names) != len(values["enum"]):
            raise SchemaError(self.where + ": enumDescriptions needs one entry per choice")
        if not all(isinstance(name, str) and name.strip() for name in names):
            raise SchemaError(self.where + ": each of enumDescriptions is a name, not empty")

    def limit(self, values):
        if "minimum" not in values or "maximum" not in values:
            raise SchemaError(self.where + ": every number needs a minimum and a maximum")
        if values["minimum"] > values["maximum"]:
            raise SchemaError(self.where + ": the minimum is above the maximum")
        literal = int_literal if values["type"] == "integer" else float_literal
        self.kind = "int" if values["type"] == "integer" else "float"
        self.range = (literal(values["minimum"]), literal(values["maximum"]))

    def signature(self):
        return (self.name, self.kind, self.required, self.range, self.choices)

    def lines(self):
        out = []
        parts = [".name = " + string_literal(self.name),
                 ".required = " + ("true" if self.required else "false")]
        if self.range:
            parts.append(".range = {%s, %s}" % self.range)
        if self.choices:
            element = "int" if self.kind == "int" else "std::string_view"
            out.append("inline constexpr %s %sChoices[] = {%s};" %
                       (element, self.name, ", ".join(self.choices)))
            parts.append(".choices = %sChoices" % self.name)
        out.append("inline constexpr Engine::Field<%s> %s{%s};" %
                   (self.kind, self.name, ", ".join(parts)))
        return out


def records(schema, root, where, found):
    """Collects into `found` (title -> fields) every record described at or under `schema`."""
    schema = resolve(schema, root)
    if "properties" in schema:
        title = schema.get("title")
        if not title:
            raise SchemaError(where + ": a record needs a \"title\", the C++ record that reads it")
        required = schema.get("required", [])
        fields = []
        for name, property_schema in schema["properties"].items():
            if schema is root and name in LOADER_FIELDS:
                continue
            fields.append(Field(name, property_schema, name in required, root, title))
            records(property_schema, root, where + "." + name, found)
        if title in found and [f.signature() for f in found[title]] != [
                f.signature() for f in fields]:
            raise SchemaError(where + ": two records titled " + title + " differ")
        found[title] = fields
        return
    items = schema.get("items")
    for item in items if isinstance(items, list) else [items, schema.get("additionalItems")]:
        if isinstance(item, dict):
            records(item, root, where + "[]", found)
    if isinstance(items, list) and isinstance(schema.get("additionalItems"), dict):
        records(schema["additionalItems"], root, where + "[]", found)


def header(schema_file, schema):
    title = schema.get("title")
    if title != schema_file.name.split(".")[0]:
        raise SchemaError("the schema's title is %r; expected its file's name" % (title,))
    found = {}
    records(schema, schema, title, found)
    out = ["// Made at build time from assets/schema/%s by tools/schema_fields.py." %
           schema_file.name,
           "// Change the schema, not this file.",
           "#pragma once",
           "",
           "#include <string_view>",
           "",
           '#include "engine/core/Asset.h"']
    for name, fields in found.items():
        out += ["", "namespace Schema::%s {" % name, ""]
        for field in fields:
            out += field.lines()
        out += ["", "}  // namespace Schema::%s" % name]
    return "\n".join(out) + "\n"


def main(arguments):
    if len(arguments) < 2:
        print(__doc__.strip().splitlines()[-2], file=sys.stderr)
        return 2
    output = pathlib.Path(arguments[0])
    output.mkdir(parents=True, exist_ok=True)
    for name in arguments[1:]:
        schema_file = pathlib.Path(name)
        try:
            text = header(schema_file, json.loads(schema_file.read_text()))
        except (SchemaError, ValueError, KeyError) as error:
            print("%s: %s" % (schema_file, error), file=sys.stderr)
            return 1
        target = output / (schema_file.name[:-len(".json")] + ".h")
        # Left alone when unchanged, so that what includes it is not compiled again.
        if not target.exists() or target.read_text() != text:
            target.write_text(text)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
