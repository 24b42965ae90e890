"""The shared kit of the model scripts: the island palette, low-poly parts, parenting, looping
clips and the .glb export. Every family script builds its models with these and nothing else.

Parts are placed in the game's own axes, the ones glTF uses: x to the right, y up, z towards the
front of a model (a person faces +z). 1 unit is 1 metre. Blender works with z up; the kit turns
game coordinates into Blender's and the exporter turns them back.
"""
import math
import os

import bmesh
import bpy
from mathutils import Euler, Vector

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
OUT = os.path.join(ROOT, "assets", "models")
FPS = 30

# A small set of warm, bright island colours; every model takes its colours from here so the
# islands read as one place.
PALETTE = {
    "sand": "#f6dca5", "sand_wet": "#d9b77e", "sand_deep": "#b89466", "seabed": "#7fc4c0",
    "grass": "#8cc63f", "grass_dark": "#5fa336", "path": "#e8c486", "stone": "#b8b2a7",
    "stone_dark": "#8a857c", "wood": "#c8884a", "wood_dark": "#8d5b3a", "wood_light": "#e7b77a",
    "plank": "#b0773f", "leaf": "#3fa34d", "leaf_light": "#6cc551", "trunk": "#a47148",
    "white": "#fbf8f0", "cream": "#fff1d6", "red": "#e63946", "coral": "#ff6b5b",
    "orange": "#f7941d", "yellow": "#ffd23f", "gold": "#ffc300", "pink": "#ff8fab",
    "pink_light": "#ffc8dd", "mint": "#7ee0c3", "teal": "#2a9d8f", "sky": "#5ec8f2",
    "blue": "#3a86ff", "navy": "#24527a", "purple": "#8e5bd6", "lilac": "#cdb4db",
    "ice": "#d4f3fb", "steel": "#aab4be", "charcoal": "#3d405b", "black": "#2b2b2b",
    "coconut": "#7a4a26", "coconut_flesh": "#fffaf0", "fish": "#4ea8de", "fish_dark": "#1e6091",
    "salmon": "#ff8a5c", "milk": "#fdfdfd", "cone": "#e9a23b", "barn": "#c0392b",
    "skin_light": "#ffd9b3", "skin_tan": "#e0a476", "skin_dark": "#9a6240",
    "hair_dark": "#3b2a20", "hair_brown": "#7b4a2a", "hair_blond": "#f2c96b", "hair_red": "#c8553d",
}

_materials = {}


def _linear(channel):
    return channel / 12.92 if channel <= 0.04045 else ((channel + 0.055) / 1.055) ** 2.4


def material(colour):
    """The shared material of a palette colour (or a "#rrggbb" of its own)."""
    hexcode = PALETTE.get(colour, colour)
    if hexcode in _materials:
        return _materials[hexcode]
    mat = bpy.data.materials.new(colour)
    mat.use_nodes = True
    bsdf = mat.node_tree.nodes["Principled BSDF"]
    rgb = [_linear(int(hexcode[i:i + 2], 16) / 255.0) for i in (1, 3, 5)]
    bsdf.inputs["Base Color"].default_value = (*rgb, 1.0)
    bsdf.inputs["Metallic"].default_value = 0.0
    bsdf.inputs["Roughness"].default_value = 1.0
    # Blender's defaults otherwise, so the file needs no material extensions.
    bsdf.inputs["IOR"].default_value = 1.5
    # Every part is closed and faces out: one-sided lets the renderer cull the backs.
    mat.use_backface_culling = True
    _materials[hexcode] = mat
    return mat


def reset():
    """An empty scene for the next model."""
    bpy.ops.wm.read_factory_settings(use_empty=True)
    _materials.clear()
    scene = bpy.context.scene
    scene.render.fps = FPS
    scene.frame_start = 0


def to_blender(v):
    x, y, z = v
    return Vector((x, -z, y))


def _euler(rot):
    """Degrees about the game's x, y, z axes (one axis at a time reads best) as a Blender euler."""
    rx, ry, rz = rot
    return Euler((math.radians(rx), math.radians(-rz), math.radians(ry)), "XYZ")


def _object(name, bm, colour, pos, rot, parent, smooth):
    mesh = bpy.data.meshes.new(name)
    for face in bm.faces:
        face.smooth = smooth
    bm.to_mesh(mesh)
    bm.free()
    mesh.materials.append(material(colour))
    obj = bpy.data.objects.new(name, mesh)
    bpy.context.scene.collection.objects.link(obj)
    place(obj, pos, rot, parent)
    return obj


def place(obj, pos=(0, 0, 0), rot=(0, 0, 0), parent=None):
    obj.parent = parent
    obj.location = to_blender(pos)
    obj.rotation_mode = "XYZ"
    obj.rotation_euler = _euler(rot)
    return obj


def empty(name, pos=(0, 0, 0), rot=(0, 0, 0), parent=None):
    """A pivot without a mesh: a joint that parts hang from."""
    obj = bpy.data.objects.new(name, None)
    bpy.context.scene.collection.objects.link(obj)
    return place(obj, pos, rot, parent)


def _offset(bm, at):
    bmesh.ops.translate(bm, verts=bm.verts, vec=to_blender(at))


def box(name, size, colour, pos=(0, 0, 0), rot=(0, 0, 0), parent=None, at=(0, 0, 0), taper=1.0):
    """A box of `size` (x, y, z) centred on `at` in the object's space; `taper` scales its top."""
    bm = bmesh.new()
    bmesh.ops.create_cube(bm, size=1.0)
    for v in bm.verts:
        if v.co.z > 0:
            v.co.x *= taper
            v.co.y *= taper
    sx, sy, sz = size
    bmesh.ops.scale(bm, vec=(sx, sz, sy), verts=bm.verts)
    _offset(bm, at)
    return _object(name, bm, colour, pos, rot, parent, False)


def cylinder(name, radius, height, colour, pos=(0, 0, 0), rot=(0, 0, 0), parent=None, at=(0, 0, 0),
             segments=8, top=None, smooth=False):
    """Upright along y, centred on `at`; `top` gives the top a radius of its own (a cone or a cup)."""
    bm = bmesh.new()
    bmesh.ops.create_cone(bm, cap_ends=True, segments=segments, radius1=radius,
                          radius2=radius if top is None else top, depth=height)
    _offset(bm, at)
    return _object(name, bm, colour, pos, rot, parent, smooth)


def ball(name, size, colour, pos=(0, 0, 0), rot=(0, 0, 0), parent=None, at=(0, 0, 0), detail=1,
         smooth=False):
    """An ellipsoid of `size` (x, y, z diameters) centred on `at`, from a low icosphere."""
    bm = bmesh.new()
    bmesh.ops.create_icosphere(bm, subdivisions=detail, radius=0.5)
    sx, sy, sz = size
    bmesh.ops.scale(bm, vec=(sx, sz, sy), verts=bm.verts)
    _offset(bm, at)
    return _object(name, bm, colour, pos, rot, parent, smooth)


def slab(name, outline, y_top, y_bottom, colour, pos=(0, 0, 0), parent=None, bottom_outline=None,
         side_colour=None, top=True):
    """A flat-topped solid over the ground polygon `outline` [(x, z), ...], from `y_bottom` to
    `y_top`, open underneath (nothing looks at it from below); `bottom_outline` (same count) gives
    the foot a shape of its own, for a sloping shore, and `side_colour` the sides a colour."""
    bm = bmesh.new()
    base = bottom_outline or outline
    top_verts = [bm.verts.new(to_blender((x, y_top, z))) for x, z in outline]
    low_verts = [bm.verts.new(to_blender((x, y_bottom, z))) for x, z in base]
    cap = bm.faces.new(top_verts) if top else None
    n = len(outline)
    mid = to_blender((sum(x for x, _ in outline) / n, 0, sum(z for _, z in outline) / n))
    for i in range(n):
        j = (i + 1) % n
        side = bm.faces.new((low_verts[i], low_verts[j], top_verts[j], top_verts[i]))
        side.material_index = 1 if side_colour else 0
        side.normal_update()
        centre = side.calc_center_median()
        if side.normal.dot(Vector((centre.x - mid.x, centre.y - mid.y, 0))) < 0:
            side.normal_flip()
    if cap is not None:
        cap.normal_update()
        if cap.normal.z < 0:
            cap.normal_flip()
    bmesh.ops.triangulate(bm, faces=[f for f in bm.faces if len(f.verts) > 4])
    obj = _object(name, bm, colour, pos, (0, 0, 0), parent, False)
    if side_colour:
        obj.data.materials.append(material(side_colour))
    return obj


def prism(name, outline, z_back, z_front, colour, pos=(0, 0, 0), parent=None):
    """The upright polygon `outline` [(x, y), ...] (counter-clockwise seen from +z) drawn out from
    `z_back` to `z_front`: a gable wall, a house-shaped barn."""
    bm = bmesh.new()
    front = [bm.verts.new(to_blender((x, y, z_front))) for x, y in outline]
    back = [bm.verts.new(to_blender((x, y, z_back))) for x, y in outline]
    bm.faces.new(front)
    bm.faces.new(list(reversed(back)))
    n = len(outline)
    for i in range(n):
        j = (i + 1) % n
        bm.faces.new((back[i], back[j], front[j], front[i]))
    bmesh.ops.recalc_face_normals(bm, faces=bm.faces)
    bmesh.ops.triangulate(bm, faces=[f for f in bm.faces if len(f.verts) > 4])
    return _object(name, bm, colour, pos, (0, 0, 0), parent, False)


def rounded(points, passes=3):
    """A closed outline [(x, z), ...] with its corners cut round (Chaikin): hand-placed points
    become a soft shore."""
    for _ in range(passes):
        out = []
        for k, (x0, z0) in enumerate(points):
            x1, z1 = points[(k + 1) % len(points)]
            out += [(0.75 * x0 + 0.25 * x1, 0.75 * z0 + 0.25 * z1), (0.25 * x0 + 0.75 * x1, 0.25 * z0 + 0.75 * z1)]
        points = out
    return points


def ring(name, outer, inner, y, colour, keep=lambda x, z: True):
    """The flat band between two outlines of the same count at height `y`, only where `keep(x, z)`
    holds for the outer point: a beach along one side of a shore."""
    bm = bmesh.new()
    n = len(outer)
    for i in range(n):
        j = (i + 1) % n
        if keep(*outer[i]) and keep(*outer[j]):
            quad = [outer[i], outer[j], inner[j], inner[i]]
            bm.faces.new([bm.verts.new(to_blender((x, y, z))) for x, z in quad])
    bmesh.ops.recalc_face_normals(bm, faces=bm.faces)
    for face in bm.faces:
        if face.normal.z < 0:
            face.normal_flip()
    return _object(name, bm, colour, (0, 0, 0), (0, 0, 0), None, False)


def blob(radius_x, radius_z, points=40, wobble=0.06, seed=1, centre=(0, 0)):
    """A rounded, slightly uneven outline [(x, z), ...]: a lawn, a patch of something."""
    cx, cz = centre
    out = []
    for i in range(points):
        a = 2 * math.pi * i / points
        r = 1 + wobble * (math.sin(3 * a + seed) * 0.6 + math.sin(7 * a + 2 * seed) * 0.4)
        # A superellipse keeps the long sides straight enough to build beside.
        c, s = math.cos(a), math.sin(a)
        out.append((cx + radius_x * r * math.copysign(abs(c) ** 0.6, c), cz + radius_z * r * math.copysign(abs(s) ** 0.6, s)))
    return out


def grow(outline, by, centre=(0, 0)):
    """The outline pushed out from `centre` by `by` metres (negative: pulled in)."""
    cx, cz = centre
    out = []
    for x, z in outline:
        dx, dz = x - cx, z - cz
        d = math.hypot(dx, dz) or 1
        out.append((x + dx / d * by, z + dz / d * by))
    return out


def join(name, parts):
    """Merges `parts` into the first of them, renamed `name`: one node for what never moves apart."""
    parts = [p for p in parts if p is not None]
    bpy.ops.object.select_all(action="DESELECT")
    for p in parts:
        p.select_set(True)
    bpy.context.view_layer.objects.active = parts[0]
    bpy.ops.object.join()
    parts[0].name = name
    parts[0].data.name = name
    return parts[0]


def join_all(name):
    """Every mesh of the scene as one object at the origin: a static model is a single node."""
    bpy.context.view_layer.update()
    meshes = [o for o in bpy.context.scene.objects if o.type == "MESH"]
    for o in meshes:
        matrix = o.matrix_world.copy()
        o.parent = None
        o.matrix_world = matrix
    obj = join(name, meshes)
    for o in list(bpy.context.scene.objects):
        if o.type == "EMPTY":
            bpy.data.objects.remove(o)
    return obj


_rest = {}


def _remember(obj):
    if obj.name not in _rest:
        _rest[obj.name] = (obj.location.copy(), obj.rotation_euler.copy(), obj.scale.copy())
    return _rest[obj.name]


def clip(name, seconds, pose):
    """A looping clip called `name` of `seconds`: `pose(phase)` with phase running 0..1 returns
    {part: {"rot": degrees about game x, y, z added to the rest pose, "move": metres added,
    "scale": a factor}} and is keyed on every frame, so the first and last frames agree. Each
    part's keys become its own action on an NLA track named after the clip; the exporter merges
    the tracks of one name into one glTF animation of that name."""
    frames = max(2, round(seconds * FPS))
    keyed = {}
    for frame in range(frames + 1):
        for obj, change in pose(frame / frames).items():
            loc, rot, scale = _remember(obj)
            if obj not in keyed:
                obj.animation_data_create()
                obj.animation_data.action = bpy.data.actions.new("%s_%s" % (name, obj.name))
                keyed[obj] = obj.animation_data.action
            turn = _euler(change.get("rot", (0, 0, 0)))
            obj.rotation_euler = Euler((rot.x + turn.x, rot.y + turn.y, rot.z + turn.z), "XYZ")
            obj.location = loc + to_blender(change.get("move", (0, 0, 0)))
            obj.scale = scale * change.get("scale", 1.0)
            for path in ("location", "rotation_euler", "scale"):
                obj.keyframe_insert(path, frame=frame)
    for obj, action in keyed.items():
        for curve in action.fcurves:
            for key in curve.keyframe_points:
                key.interpolation = "LINEAR"
        track = obj.animation_data.nla_tracks.new()
        track.name = name
        track.strips.new(name, 0, action)
        # Muted, so the rest pose the exporter writes is the built one, not the last clip's.
        track.mute = True
        obj.animation_data.action = None
        loc, rot, scale = _rest[obj.name]
        obj.location, obj.rotation_euler, obj.scale = loc, rot, scale


def wave(phase, cycles=1, shift=0.0):
    """A loop-safe swing in [-1, 1]."""
    return math.sin(2 * math.pi * (phase * cycles + shift))


def export(name):
    """Writes assets/models/<name>.glb from the scene as it stands and empties the scene."""
    os.makedirs(OUT, exist_ok=True)
    path = os.path.join(OUT, name + ".glb")
    has_clips = bool(bpy.data.actions)
    bpy.context.scene.frame_set(0)
    bpy.ops.export_scene.gltf(
        filepath=path, export_format="GLB", export_yup=True, export_apply=True,
        export_texcoords=False, export_normals=True, export_tangents=False, export_colors=False,
        export_materials="EXPORT", export_cameras=False, export_lights=False, export_extras=False,
        export_animations=has_clips, export_nla_strips=True, export_force_sampling=True,
        export_frame_range=False, export_optimize_animation_size=True, export_def_bones=False,
        export_skins=False, export_morph=False)
    print("wrote %s (%d bytes)" % (os.path.relpath(path, ROOT), os.path.getsize(path)))
    _rest.clear()
    reset()


def build(models):
    """Builds and exports each (name, maker) in turn; a maker fills the empty scene."""
    for name, maker in models:
        reset()
        maker()
        export(name)
