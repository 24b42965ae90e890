"""Renders the product icons of the menus and order bubbles from the product unit models, so a
coconut on a customer's bubble is the coconut the worker carries. Each .glb in assets/models/ is
imported into an empty scene, seen at a 3/4 angle by an orthographic camera, lit warm and bright
like the islands, and written to assets/sprites/product_<name>.png on a transparent background,
with a dark outline and a soft shadow so it still reads at a bubble's few pixels.

Cycles on the CPU with a fixed seed: the same pixels on every machine, no GPU or display needed.
Run after the models (make_all.sh does):

  blender --background --factory-startup --python tools/make-models/icons.py
"""
import math
import os
import struct
import sys
import tempfile
import zlib

import bpy
import numpy as np
from mathutils import Vector

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import kit  # noqa: E402

# Blender 3.4's glTF importer still names numpy's long-gone `np.bool`; the alias it meant is kept
# here so the importer runs against the system's newer numpy.
if "bool" not in np.__dict__:
    np.bool = np.bool_

SPRITES = os.path.join(kit.ROOT, "assets", "sprites")
SIZE = 64  # pixels a side; an order bubble shows an icon at half that or less
SCALE = 4  # rendered this many times larger, then averaged down, for clean edges
FILL = 0.8  # of the icon the model spans, leaving room for its outline and shadow
OUTLINE = "#3d2b1f"
OUTLINE_PX = 1.5  # at the icon's size
SHADOW_ALPHA = 0.35

# Model, sprite, and the camera's turn from the model's front: most read best at 3/4, the fish
# from its side, where its body and tail make its shape.
PRODUCTS = [
    ("Coconut", "product_coconut", 35),
    ("Fish", "product_fish", 75),
    ("Milk", "product_milk", 35),
    ("Sashimi", "product_sashimi", 30),
    ("Icecream", "product_icecream", 35),
]
ELEVATION = 30  # degrees above the horizon


def hex_rgb(text):
    return tuple(int(text.lstrip("#")[i:i + 2], 16) / 255.0 for i in (0, 2, 4))


def setup_render(path):
    scene = bpy.context.scene
    scene.render.engine = "CYCLES"
    scene.cycles.device = "CPU"
    scene.cycles.samples = 32
    scene.cycles.use_denoising = False
    scene.cycles.seed = 0
    scene.cycles.use_adaptive_sampling = False
    scene.render.resolution_x = scene.render.resolution_y = SIZE * SCALE
    scene.render.resolution_percentage = 100
    scene.render.film_transparent = True
    # The palette's colours as they are, not Filmic's paler take on them.
    scene.view_settings.view_transform = "Standard"
    scene.view_settings.look = "None"
    scene.render.image_settings.file_format = "PNG"
    scene.render.image_settings.color_mode = "RGBA"
    scene.render.image_settings.color_depth = "8"
    scene.render.filepath = path


def light():
    """A warm sun from the upper left and a soft sky filling the shadow side."""
    world = bpy.data.worlds.new("Sky")
    world.use_nodes = True
    background = world.node_tree.nodes["Background"]
    background.inputs["Color"].default_value = (1.0, 0.93, 0.85, 1.0)
    background.inputs["Strength"].default_value = 0.9
    bpy.context.scene.world = world
    sun = bpy.data.lights.new("Sun", "SUN")
    sun.energy = 3.2
    sun.color = (1.0, 0.94, 0.84)
    sun.angle = math.radians(8)
    obj = bpy.data.objects.new("Sun", sun)
    bpy.context.scene.collection.objects.link(obj)
    # Towards the model from above, to the camera's left and a little in front.
    obj.rotation_euler = (math.radians(40), 0, math.radians(-35))


def frame(turn):
    """An orthographic camera at `turn` degrees round from the model's front and ELEVATION above
    it, centred on the model's outline as it sees it and scaled so the model spans FILL."""
    points = [o.matrix_world @ v.co for o in bpy.context.scene.objects if o.type == "MESH"
              for v in o.data.vertices]
    centre = sum(points, Vector()) / len(points)
    # The models face the game's +z, Blender's -y.
    a, e = math.radians(turn), math.radians(ELEVATION)
    towards = Vector((math.sin(a) * math.cos(e), -math.cos(a) * math.cos(e), math.sin(e)))
    view = (-towards).to_track_quat("-Z", "Y")
    right, up = view @ Vector((1, 0, 0)), view @ Vector((0, 1, 0))
    xs = [(p - centre).dot(right) for p in points]
    ys = [(p - centre).dot(up) for p in points]
    middle = centre + right * (min(xs) + max(xs)) / 2 + up * (min(ys) + max(ys)) / 2

    camera = bpy.data.cameras.new("Camera")
    camera.type = "ORTHO"
    camera.ortho_scale = max(max(xs) - min(xs), max(ys) - min(ys)) / FILL
    camera.clip_start, camera.clip_end = 0.01, 100.0
    obj = bpy.data.objects.new("Camera", camera)
    bpy.context.scene.collection.objects.link(obj)
    obj.location = middle + towards * 10.0
    obj.rotation_euler = view.to_euler()
    bpy.context.scene.camera = obj


def load(path):
    """The rendered PNG as rows top to bottom of straight RGBA, 0..1."""
    image = bpy.data.images.load(path)
    width, height = image.size
    pixels = np.array(image.pixels[:], dtype=np.float64).reshape(height, width, 4)[::-1]
    bpy.data.images.remove(image)
    return pixels


def spread(alpha, radius):
    """The alpha grown by `radius` pixels in every direction (a round brush)."""
    r = int(math.ceil(radius))
    padded = np.pad(alpha, r)
    grown = np.zeros_like(alpha)
    h, w = alpha.shape
    for dy in range(-r, r + 1):
        for dx in range(-r, r + 1):
            if dx * dx + dy * dy <= radius * radius:
                grown = np.maximum(grown, padded[r + dy:r + dy + h, r + dx:r + dx + w])
    return grown


def blur(alpha, radius, passes=3):
    """Repeated box blurs, near enough a Gaussian."""
    for _ in range(passes):
        for axis in (0, 1):
            padded = np.pad(alpha, [(radius, radius) if a == axis else (0, 0) for a in (0, 1)])
            total = np.cumsum(padded, axis=axis)
            total = np.insert(total, 0, 0, axis=axis)
            n = alpha.shape[axis]
            alpha = (np.take(total, range(2 * radius + 1, 2 * radius + 1 + n), axis=axis) -
                     np.take(total, range(0, n), axis=axis)) / (2 * radius + 1)
    return alpha


def over(top_rgb, top_a, under_rgb, under_a):
    """Straight-alpha `top` composited over `under`."""
    a = top_a + under_a * (1 - top_a)
    rgb = (top_rgb * top_a[..., None] + under_rgb * (under_a * (1 - top_a))[..., None])
    return np.where(a[..., None] > 0, rgb / np.maximum(a, 1e-9)[..., None], 0), a


def finish(pixels):
    """Outline and shadow round the rendered model, then averaged down to the icon's size."""
    rgb, alpha = pixels[..., :3], pixels[..., 3]
    ring = spread(alpha, OUTLINE_PX * SCALE)
    dark = np.broadcast_to(np.array(hex_rgb(OUTLINE)), rgb.shape)
    rgb, alpha = over(rgb, alpha, dark, ring)
    # The shadow falls a little below, as from the sun overhead.
    drop = int(1.5 * SCALE)
    shadow = blur(np.pad(ring, ((drop, 0), (0, 0)))[:-drop], SCALE) * SHADOW_ALPHA
    rgb, alpha = over(rgb, alpha, dark, shadow)
    # Averaging premultiplied colour keeps the edges free of dark or light fringes.
    pre = np.concatenate([rgb * alpha[..., None], alpha[..., None]], axis=2)
    small = pre.reshape(SIZE, SCALE, SIZE, SCALE, 4).mean(axis=(1, 3))
    a = small[..., 3]
    rgb = np.where(a[..., None] > 0, small[..., :3] / np.maximum(a, 1e-9)[..., None], 0)
    return np.concatenate([rgb, a[..., None]], axis=2)


def write_png(path, pixels):
    """Rows of straight RGBA, 0..1, as an 8-bit PNG with nothing in it but the pixels."""
    height, width = pixels.shape[:2]
    data = np.clip(np.round(pixels * 255), 0, 255).astype(np.uint8)
    raw = b"".join(b"\x00" + row.tobytes() for row in data)

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n")
        out.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)))
        out.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        out.write(chunk(b"IEND", b""))


def icon(model, sprite, turn, scratch):
    kit.reset()
    bpy.ops.import_scene.gltf(filepath=os.path.join(kit.OUT, model + ".glb"))
    render = os.path.join(scratch, sprite + ".png")
    setup_render(render)
    light()
    frame(turn)
    bpy.ops.render.render(write_still=True)
    path = os.path.join(SPRITES, sprite + ".png")
    write_png(path, finish(load(render)))
    print("wrote %s" % os.path.relpath(path, kit.ROOT))


if __name__ == "__main__":
    with tempfile.TemporaryDirectory() as scratch:
        for model, sprite, turn in PRODUCTS:
            icon(model, sprite, turn, scratch)
