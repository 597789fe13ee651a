#!/usr/bin/env python3
"""Scales the level in scene files by one factor, in place.

    tools/scenescale/scale_scenes.py FACTOR FILE... [--skip NAME]... [--factor-for FILE=FACTOR]...

Every world distance grows by FACTOR: positions, sizes, collider and obstacle
extents, light ranges, particle sizes and the clip keys that move objects.
A transform's scale is only grown once on a path from the root: the first
object that shows geometry (a mesh, a mesh collider or particles) takes the
factor in its scale, and everything below it follows. Above
that, positions and component extents are grown instead, so a room's numbers
stay world positions.

Templates are scaled where they are defined; a template used below an object
that already took the factor would grow twice, so the tool refuses that, as it
refuses a clip whose keys would need two different factors. Objects named with
--skip are left alone (the player's and her rig are built by hand). Numbers are
rounded to 4 decimals, and files are written with the layout they have.
"""
import json
import sys

GEOMETRY = {"Renderer", "MeshCollider", "ParticleEmitter"}
# Component extents, by type: fields in the object's local units, and their defaults.
EXTENTS = {
    "BoxCollider": {"size": [1, 1, 1], "center": None},
    "SphereCollider": {"radius": 0.5, "center": None},
    "CapsuleCollider": {"radius": 0.5, "height": 2, "center": None},
    "NavMeshObstacle": {"size": [1, 1, 1], "center": None},
    "HingeJoint": {"anchor": None},
}
# Fields in world units whatever the transform: grown everywhere.
WORLD_FIELDS = {"Light": ["range"], "ParticleEmitter": ["speed", "size", "gravity"]}


class Refused(Exception):
    pass


def grow(value, k):
    if isinstance(value, list):
        return [round(v * k, 4) for v in value]
    return round(value * k, 4)


class Scaler:
    def __init__(self, docs, k, skip, factor_for):
        self.docs = docs  # file -> json
        self.k = k
        self.skip = set(skip)
        self.factor_for = factor_for
        self.templates = {}  # name -> (file, definition)
        for f, d in docs.items():
            for name, t in d.get("templates", {}).items():
                self.templates[name] = (f, t)
        self.template_mode = {}  # name -> "free" | "inside"
        self.clip_rule = {}  # (clip, path, property) -> (position keys grow?, scale keys grow?)
        self.clip_file = {}
        for f, d in docs.items():
            for name in d.get("clips", {}):
                self.clip_file[name] = f

    def factor(self, f):
        return self.factor_for.get(f, self.k)

    def chain(self, node):
        """The node and the templates it starts from, nearest first."""
        out, seen = [node], set()
        while "use" in out[-1]:
            name = out[-1]["use"]
            if name in seen or name not in self.templates:
                break
            seen.add(name)
            out.append(self.templates[name][1])
        return out

    def components(self, node):
        types = []
        for n in self.chain(node):
            types += [c.get("type") for c in n.get("components", [])]
        return types

    def inherits(self, node, type_):
        """Whether a template of the node already has a component of this type."""
        return any(c.get("type") == type_ for m in self.chain(node)[1:] for c in m.get("components", []))

    def has_scale(self, node):
        for n in self.chain(node):
            if "scale" in n:
                return n["scale"] != [1, 1, 1]
        return False

    def takes_factor(self, node):
        return bool(GEOMETRY & set(self.components(node)))

    def note_template(self, name, inside):
        mode = "inside" if inside else "free"
        if self.template_mode.setdefault(name, mode) != mode:
            raise Refused(f"template {name} is used both below and above scaled geometry")

    def node(self, n, inside, k, path):
        if n.get("name") in self.skip:
            return
        if "use" in n:
            self.note_template(n["use"], inside)
            template = self.templates.get(n["use"], (None, {}))[1]
            if self.takes_factor(n) != self.takes_factor(template):
                raise Refused(f"{path} adds geometry to template {n['use']}, which is scaled without it")
        frontier = not inside and self.takes_factor(n)
        if not inside:
            if "position" in n:
                n["position"] = grow(n["position"], k)
            if frontier and "scale" in n:
                n["scale"] = grow(n["scale"], k)
            elif frontier and not self.has_scale(n) and "use" not in n:
                n["scale"] = [k, k, k]
        for c in n.get("components", []):
            t = c.get("type")
            for field in WORLD_FIELDS.get(t, []):
                if field in c:
                    c[field] = grow(c[field], k)
            if not inside and not frontier:
                for field, default in EXTENTS.get(t, {}).items():
                    if field in c:
                        c[field] = grow(c[field], k)
                    elif default is not None and not self.inherits(n, t):
                        c[field] = grow(default, k)
            if t == "Animation":
                for clip in c.get("clips", []):
                    self.clip_target(clip, n, inside, frontier)
        for child in n.get("children", []):
            self.node(child, inside or frontier, k, path + "/" + str(child.get("name") or child.get("use")))

    def clip_target(self, clip, n, inside, frontier):
        f = self.clip_file.get(clip)
        if f is None:
            return
        for track in self.docs[f]["clips"][clip].get("tracks", []):
            path = track.get("path")
            target, below = n, inside
            for part in path.split("/") if path else []:
                below = below or self.takes_factor(target)
                target = next((c for m in self.chain(target) for c in m.get("children", []) if c.get("name") == part), None)
                if target is None:
                    raise Refused(f"clip {clip} moves {path}, which is not there")
            rule = (not below, not below and self.takes_factor(target))
            if self.clip_rule.setdefault((clip, path, track.get("property")), rule) != rule:
                raise Refused(f"clip {clip} is played where its keys need different factors")

    def run(self):
        for f, d in self.docs.items():
            k = self.factor(f)
            for name, t in d.get("templates", {}).items():
                self.node(t, False, k, "T:" + name)
            for o in d.get("objects", []):
                self.node(o, False, k, str(o.get("name")))
        for (clip, path, prop), (grow_position, grow_scale) in self.clip_rule.items():
            f = self.clip_file[clip]
            k = self.factor(f)
            for track in self.docs[f]["clips"][clip].get("tracks", []):
                if track.get("path") != path or track.get("property") != prop:
                    continue
                if (prop == "position" and grow_position) or (prop == "scale" and grow_scale):
                    track["keys"] = [[key[0], grow(key[1], k)] for key in track["keys"]]
        for name, mode in self.template_mode.items():
            if mode == "inside":
                raise Refused(f"template {name} is used below scaled geometry and would grow twice")


def number(v):
    return int(v) if isinstance(v, float) and v.is_integer() else v


def compact(value):
    if isinstance(value, dict):
        return {k: compact(v) for k, v in value.items()}
    if isinstance(value, list):
        return [compact(v) for v in value]
    return number(value)


def layout(value, indent, width=130):
    """Short values on one line, longer ones spread one entry a line."""
    line = json.dumps(value, ensure_ascii=False, separators=(", ", ": "))
    if len(line) + indent <= width or not isinstance(value, (dict, list)) or not value:
        if isinstance(value, dict) and value:
            line = "{ " + line[1:-1] + " }"
        return line
    pad = " " * (indent + 1)
    if isinstance(value, dict):
        items = [f"{pad}{json.dumps(k, ensure_ascii=False)}: {layout(v, indent + 1, width)}" for k, v in value.items()]
        return "{\n" + ",\n".join(items) + "\n" + " " * indent + "}"
    items = [pad + layout(v, indent + 1, width) for v in value]
    return "[\n" + ",\n".join(items) + "\n" + " " * indent + "]"


def dump(doc, original):
    return layout(compact(doc), 0) + ("\n" if original.endswith("\n") else "")


def main(argv):
    args, skip, factor_for, files = argv[1:], [], {}, []
    if not args:
        print(__doc__, file=sys.stderr)
        return 2
    k = float(args.pop(0))
    while args:
        a = args.pop(0)
        if a == "--skip":
            skip.append(args.pop(0))
        elif a == "--factor-for":
            f, v = args.pop(0).split("=")
            factor_for[f] = float(v)
        else:
            files.append(a)
    texts = {f: open(f, encoding="utf-8").read() for f in files}
    docs = {f: json.loads(t) for f, t in texts.items()}
    try:
        Scaler(docs, k, skip, factor_for).run()
    except Refused as e:
        print(f"scale_scenes: {e}; nothing written", file=sys.stderr)
        return 1
    for f, d in docs.items():
        with open(f + ".tmp", "w", encoding="utf-8") as out:
            out.write(dump(d, texts[f]))
    import os
    for f in docs:
        os.replace(f + ".tmp", f)
    print(f"scale_scenes: {len(docs)} files scaled by {k}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
