#!/usr/bin/env python3
"""Generates the player body content: one blocky, skinned humanoid and everything that dresses and
moves it. Output, all under resources/player/:

  mesh/body.json            the skinned body: one box per bone (two for the lower legs, which carry
                            the feet), sub-mesh 0 the body, sub-mesh 1 the hands; every vertex
                            follows one bone
  texture/body_CODE.png     the body texture of each of the twelve skins, and body_CODE_z.png, its
                            zombie look; hand_def.png and hand_def_z.png for the hands
  material/body_CODE.json   materials 0 and 1 of a body: "body_CODE" (name starts with "b") and
  material/hand_def.json    "hand_def" (starts with "h"); body_CODE_z and hand_def_z for zombies
  anim/*.json               the clips
  anim/player_controller.json, anim/zombie_controller.json
                            the animator controllers (the zombie one holds its arms out instead of a
                            knife)
  prefab/player_w_CODE_prefab.json     the twelve skins
  prefab/player_w_CODE_z_prefab.json   the four zombie bodies

The skeleton (names and hierarchy as the game's bone lookups expect):
  Bone_Root/B_Spine1/B_Spine2/B_Spine3/B_Spine4/B_Neck/B_Head
  .../B_Spine4/B_Shoulder_L/B_Arm_L/B_Hand_L, .../B_Spine4/B_Shoulder_R/B_Arm_R/B_Hand_R
  Bone_Root/B_Spine1/B_Hip_L/B_Knee_L, Bone_Root/B_Spine1/B_Hip_R/B_Knee_R
Bones point along their local x axis (the spine and the left limbs along -x, the right limbs along
+x), as the hit boxes expect; the boxes of the mesh are the hit boxes' sizes and centres.

Poses are written as rotations in the body's frame (x right, y up, z forward, the way the body
faces) relative to the parent bone, turned into local rotations here.

Standard library only; the output is the same on every run. Usage:
  tools/gen_player_body.py [resources folder]
"""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import genlib  # noqa: E402

# ---------------------------------------------------------------------------------------- maths


def v_add(a, b):
    return (a[0] + b[0], a[1] + b[1], a[2] + b[2])


def v_sub(a, b):
    return (a[0] - b[0], a[1] - b[1], a[2] - b[2])


def v_mul(a, s):
    return (a[0] * s, a[1] * s, a[2] * s)


def v_dot(a, b):
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]


def v_cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def v_norm(a):
    n = math.sqrt(v_dot(a, a))
    return v_mul(a, 1.0 / n)


def m_from_axes(x, y):
    """Rotation matrix (columns = local axes in the parent's frame) from local x and y."""
    x = v_norm(x)
    y = v_norm(y)
    z = v_cross(x, y)
    return (x, y, z)


def m_apply(m, v):
    return v_add(v_add(v_mul(m[0], v[0]), v_mul(m[1], v[1])), v_mul(m[2], v[2]))


def m_transpose_apply(m, v):
    return (v_dot(m[0], v), v_dot(m[1], v), v_dot(m[2], v))


def q_mul(a, b):
    ax, ay, az, aw = a
    bx, by, bz, bw = b
    return (aw * bx + ax * bw + ay * bz - az * by,
            aw * by - ax * bz + ay * bw + az * bx,
            aw * bz + ax * by - ay * bx + az * bw,
            aw * bw - ax * bx - ay * by - az * bz)


def q_conj(q):
    return (-q[0], -q[1], -q[2], q[3])


def q_axis(deg, axis):
    h = math.radians(deg) / 2
    s = math.sin(h)
    a = v_norm(axis)
    return (a[0] * s, a[1] * s, a[2] * s, math.cos(h))


Q_ID = (0.0, 0.0, 0.0, 1.0)


def q_from_matrix(m):
    (m00, m10, m20), (m01, m11, m21), (m02, m12, m22) = m
    tr = m00 + m11 + m22
    if tr > 0:
        s = math.sqrt(tr + 1.0) * 2
        q = ((m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25 * s)
    elif m00 > m11 and m00 > m22:
        s = math.sqrt(1.0 + m00 - m11 - m22) * 2
        q = (0.25 * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s)
    elif m11 > m22:
        s = math.sqrt(1.0 + m11 - m00 - m22) * 2
        q = ((m01 + m10) / s, 0.25 * s, (m12 + m21) / s, (m02 - m20) / s)
    else:
        s = math.sqrt(1.0 + m22 - m00 - m11) * 2
        q = ((m02 + m20) / s, (m12 + m21) / s, 0.25 * s, (m10 - m01) / s)
    if q[3] < 0:
        q = tuple(-c for c in q)
    return q


def q_rotate(q, v):
    p = q_mul(q_mul(q, (v[0], v[1], v[2], 0.0)), q_conj(q))
    return (p[0], p[1], p[2])


def r(x, n=5):
    v = round(x, n)
    return 0.0 if v == 0 else v


# ------------------------------------------------------------------------------------- skeleton

DOWN, UP = (0, -1, 0), (0, 1, 0)
FWD, BACK = (0, 0, 1), (0, 0, -1)
RIGHT, LEFT = (1, 0, 0), (-1, 0, 0)
ARM_OUT = math.radians(7)  # the arms hang a little away from the body at rest

# name, parent, local position, local x axis, local y axis (both in the body's frame at rest)
BONES = [
    ("Bone_Root", None, (0, 0, 0), RIGHT, UP),
    ("B_Spine1", "Bone_Root", (0, 0.73, 0), DOWN, FWD),
    ("B_Spine2", "B_Spine1", (-0.0863, 0, 0), DOWN, BACK),
    ("B_Spine3", "B_Spine2", (-0.2933, 0, 0), DOWN, BACK),
    ("B_Spine4", "B_Spine3", (-0.276, 0, 0), DOWN, BACK),
    ("B_Neck", "B_Spine4", (-0.02, 0, 0), DOWN, BACK),
    ("B_Head", "B_Neck", (-0.04, 0, 0), RIGHT, UP),
    ("B_Shoulder_L", "B_Spine4", (0, 0, -0.2933), (math.sin(ARM_OUT), math.cos(ARM_OUT), 0), BACK),
    ("B_Arm_L", "B_Shoulder_L", (-0.3105, 0, 0), (math.sin(ARM_OUT), math.cos(ARM_OUT), 0), BACK),
    ("B_Hand_L", "B_Arm_L", (-0.3618, 0, 0), (math.sin(ARM_OUT), math.cos(ARM_OUT), 0), BACK),
    ("B_Shoulder_R", "B_Spine4", (0, 0, 0.2933), (math.sin(ARM_OUT), -math.cos(ARM_OUT), 0), FWD),
    ("B_Arm_R", "B_Shoulder_R", (0.3105, 0, 0), (math.sin(ARM_OUT), -math.cos(ARM_OUT), 0), FWD),
    ("B_Hand_R", "B_Arm_R", (0.3618, 0, 0), (math.sin(ARM_OUT), -math.cos(ARM_OUT), 0), FWD),
    ("B_Hip_L", "B_Spine1", (0, 0, 0.138), UP, BACK),
    ("B_Knee_L", "B_Hip_L", (-0.3623, 0, 0), UP, BACK),
    ("B_Hip_R", "B_Spine1", (0, 0, -0.138), DOWN, FWD),
    ("B_Knee_R", "B_Hip_R", (0.3623, 0, 0), DOWN, FWD),
]
NAMES = [b[0] for b in BONES]
PARENT = {b[0]: b[1] for b in BONES}


def bone_path(name):
    parts = []
    while name:
        parts.append(name)
        name = PARENT[name]
    return "/".join(reversed(parts))


# Rest pose: world (body frame) rotation matrix and position of each bone, local rotations.
REST_M, REST_P, REST_LOCAL_Q = {}, {}, {}
for name, parent, lpos, ax, ay in BONES:
    m = m_from_axes(ax, ay)
    REST_M[name] = m
    if parent is None:
        REST_P[name] = lpos
        REST_LOCAL_Q[name] = q_from_matrix(m)
    else:
        pm = REST_M[parent]
        REST_P[name] = v_add(REST_P[parent], m_apply(pm, lpos))
        local = tuple(m_transpose_apply(pm, c) for c in m)  # columns of pm^T * m
        REST_LOCAL_Q[name] = q_from_matrix(local)
REST_WORLD_Q = {n: q_from_matrix(REST_M[n]) for n in NAMES}
LOCAL_POS = {b[0]: b[2] for b in BONES}

# ------------------------------------------------------------------------------------ the boxes

# bone, box size, box centre (bone space; the hit boxes' figures, except the smaller hands), texture group
BOXES = [
    ("B_Spine1", (0.103, 0.31, 0.517), (-0.034, 0, 0), "torso"),
    ("B_Spine2", (0.28, 0.31, 0.518), (-0.14, -0.055, 0), "torso"),
    ("B_Spine3", (0.312, 0.346, 0.552), (-0.141, -0.055, 0), "torso"),
    ("B_Head", (0.415, 0.415, 0.415), (0, 0.12, 0), "head"),
    ("B_Shoulder_L", (0.38, 0.2055, 0.2055), (-0.155, 0.0255, 0), "arm"),
    ("B_Arm_L", (0.38, 0.206, 0.206), (-0.188, 0.03, 0.03), "arm"),
    ("B_Hand_L", (0.17, 0.15, 0.14), (-0.08, 0, 0), "hand"),
    ("B_Shoulder_R", (0.38, 0.2055, 0.2055), (0.155, -0.0255, 0), "arm"),
    ("B_Arm_R", (0.38, 0.206, 0.206), (0.188, -0.03, -0.03), "arm"),
    ("B_Hand_R", (0.17, 0.15, 0.14), (0.08, 0, 0), "hand"),
    ("B_Hip_L", (0.38, 0.24, 0.21), (-0.19, 0, 0), "leg"),
    ("B_Knee_L", (0.378, 0.275, 0.24), (-0.179, 0.071, 0), "leg"),
    ("B_Hip_R", (0.38, 0.24, 0.21), (0.189, 0, 0), "leg"),
    ("B_Knee_R", (0.38, 0.275, 0.24), (0.179, -0.071, 0), "leg"),
    # feet: at the bottom of the lower legs, reaching forward
    ("B_Knee_L", (0.08, 0.32, 0.23), (-0.328, -0.07, 0), "foot"),
    ("B_Knee_R", (0.08, 0.32, 0.23), (0.328, 0.07, 0), "foot"),
]

TEX = 128
# Texture regions (x0, y0, x1, y1 in pixels, y from the bottom as the engine reads uv).
REGIONS = {
    "face": (0, 96, 32, 128), "head_side": (32, 96, 64, 128), "head_back": (64, 96, 96, 128),
    "hair": (96, 112, 112, 128), "skin": (112, 112, 128, 128),
    "torso_front": (0, 48, 32, 96), "torso_back": (32, 48, 64, 96), "torso_side": (64, 48, 96, 96),
    "shirt": (96, 96, 112, 112), "sleeve": (96, 48, 112, 96), "sleeve_band": (112, 48, 128, 96),
    "leg_front": (0, 0, 32, 48), "leg_side": (32, 0, 64, 48),
    "boot": (64, 0, 80, 16), "trousers": (80, 0, 96, 16), "accent": (96, 0, 112, 16),
}
HAND_TEX = 32

# Per group: the regions of faces looking forward, backward, sideways, up and down.
GROUP_FACES = {
    "head": ("face", "head_back", "head_side", "hair", "skin"),
    "torso": ("torso_front", "torso_back", "torso_side", "shirt", "trousers"),
    "arm": ("sleeve", "sleeve", "sleeve", "shirt", "shirt"),
    "leg": ("leg_front", "leg_side", "leg_side", "trousers", "boot"),
    "foot": ("boot", "boot", "boot", "boot", "boot"),
    "hand": (None, None, None, None, None),
}


def group_height(group, side):
    """The vertical range a group's texture spans (so bands line up across boxes)."""
    ys = []
    for bone, size, centre, g in BOXES:
        if g != group or (side and side not in bone and g in ("arm", "leg")):
            continue
        m, p = REST_M[bone], REST_P[bone]
        for sx in (-0.5, 0.5):
            for sy in (-0.5, 0.5):
                for sz in (-0.5, 0.5):
                    c = (centre[0] + sx * size[0], centre[1] + sy * size[1], centre[2] + sz * size[2])
                    ys.append(v_add(p, m_apply(m, c))[1])
    return min(ys), max(ys)


def build_mesh():
    verts, norms, uvs, idx, wts = [], [], [], [], []
    subs = [[], []]
    for bone, size, centre, group in BOXES:
        side = "_L" if bone.endswith("_L") else "_R" if bone.endswith("_R") else ""
        ymin, ymax = group_height(group if group != "arm" else "arm", side if group in ("arm", "leg") else "")
        m, p = REST_M[bone], REST_P[bone]
        c_world = v_add(p, m_apply(m, centre))
        halves = [v_mul(m[k], size[k] / 2) for k in range(3)]
        bi = NAMES.index(bone)
        for k in range(3):
            for s in (1, -1):
                n = v_mul(v_norm(halves[k]), s)
                fc = v_add(c_world, v_mul(halves[k], s))
                others = [halves[j] for j in range(3) if j != k]
                if abs(n[1]) > 0.7:
                    # top or bottom: "up" on the face is the body's forward
                    up = max(others, key=lambda h: abs(h[2]))
                    if up[2] < 0:
                        up = v_mul(up, -1)
                else:
                    up = max(others, key=lambda h: abs(h[1]))
                    if up[1] < 0:
                        up = v_mul(up, -1)
                other = others[1] if up in (others[0], v_mul(others[0], -1)) else others[0]
                right = v_mul(v_norm(v_cross(n, up)), math.sqrt(v_dot(other, other)))
                quad = [v_sub(v_sub(fc, right), up), v_add(v_sub(fc, right), up), v_add(v_add(fc, right), up),
                        v_sub(v_add(fc, right), up)]
                facing = ("up" if n[1] > 0.7 else "down" if n[1] < -0.7 else
                          "front" if n[2] > 0.7 else "back" if n[2] < -0.7 else "side")
                base = len(verts)
                for qi, q in enumerate(quad):
                    verts.append(q)
                    norms.append(n)
                    u = 0.0 if qi < 2 else 1.0
                    if group == "hand":
                        uv = (0.02 + 0.96 * u, 0.02 + 0.96 * (1.0 if qi in (1, 2) else 0.0))
                    else:
                        names = GROUP_FACES[group]
                        region = {"front": names[0], "back": names[1], "side": names[2], "up": names[3],
                                  "down": names[4]}[facing]
                        x0, y0, x1, y1 = REGIONS[region]
                        if facing in ("up", "down") or group == "foot":
                            vv = 1.0 if qi in (1, 2) else 0.0
                        else:
                            vv = (q[1] - ymin) / (ymax - ymin) if ymax > ymin else 0.5
                        inset = 0.75
                        uv = ((x0 + inset + (x1 - x0 - 2 * inset) * u) / TEX,
                              (y0 + inset + (y1 - y0 - 2 * inset) * min(1.0, max(0.0, vv))) / TEX)
                    uvs.append(uv)
                    idx.append((bi, 0, 0, 0))
                    wts.append((1.0, 0, 0, 0))
                sub = subs[1] if group == "hand" else subs[0]
                sub.extend([base, base + 1, base + 2, base, base + 2, base + 3])
    bindposes = []
    for name in NAMES:
        m, p = REST_M[name], REST_P[name]
        # inverse of [m | p]: rows of m, translation -m^T p; written column-major
        t = v_mul(m_transpose_apply(m, p), -1)
        cols = [(m[0][0], m[1][0], m[2][0], 0), (m[0][1], m[1][1], m[2][1], 0), (m[0][2], m[1][2], m[2][2], 0),
                (t[0], t[1], t[2], 1)]
        bindposes.append([r(c) for col in cols for c in col])
    return {
        "vertices": [r(c) for v in verts for c in v],
        "normals": [r(c) for v in norms for c in v],
        "uv": [r(c) for v in uvs for c in v],
        "submeshes": subs,
        "boneIndices": [c for v in idx for c in v],
        "boneWeights": [r(c) for v in wts for c in v],
        "bindposes": bindposes,
    }


# -------------------------------------------------------------------------------------- textures


class Rng:
    def __init__(self, seed):
        self.s = seed & 0xFFFFFFFF

    def next(self):
        self.s = (self.s * 1664525 + 1013904223) & 0xFFFFFFFF
        return self.s / 4294967296.0


def shade(c, f):
    return tuple(max(0, min(255, int(round(v * f)))) for v in c[:3]) + (255,)


def mix(a, b, t):
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(3)) + (255,)


# code: shirt, trousers, boots, skin, hair/headgear, accent, headgear kind
SKINS = [
    ("sas", (52, 60, 78), (40, 44, 52), (24, 24, 26), (214, 170, 134), (30, 30, 32), (70, 120, 210), "mask"),
    ("ter", (150, 118, 78), (96, 84, 62), (58, 44, 32), (196, 150, 110), (150, 40, 36), (200, 70, 40), "bandana"),
    ("spe", (96, 100, 104), (72, 76, 80), (34, 34, 36), (224, 182, 148), (60, 64, 70), (60, 140, 220), "helmet"),
    ("gho", (44, 44, 46), (36, 36, 38), (20, 20, 22), (232, 228, 220), (235, 235, 230), (220, 60, 50), "skull"),
    ("gsg", (70, 92, 64), (58, 70, 52), (36, 34, 30), (226, 186, 150), (78, 96, 66), (80, 150, 230), "helmet"),
    ("grl", (120, 48, 60), (60, 56, 70), (40, 30, 30), (236, 196, 168), (176, 70, 34), (230, 90, 60), "hair"),
    ("mae", (110, 90, 60), (74, 70, 56), (44, 36, 28), (168, 120, 86), (60, 50, 40), (70, 130, 220), "cap"),
    ("arc", (210, 214, 218), (180, 186, 190), (70, 70, 74), (222, 180, 146), (220, 224, 228), (210, 80, 50), "hood"),
    ("ava", (84, 104, 70), (100, 96, 72), (50, 40, 30), (200, 156, 118), (90, 70, 50), (60, 130, 210), "cap"),
    ("mil", (106, 110, 70), (88, 90, 60), (44, 40, 30), (190, 146, 108), (96, 100, 62), (200, 80, 40), "helmet"),
    ("ghat", (168, 150, 104), (130, 116, 82), (64, 52, 38), (206, 162, 124), (140, 124, 84), (70, 140, 220), "hood"),
    ("bope", (30, 30, 34), (30, 30, 34), (16, 16, 18), (180, 132, 96), (24, 24, 26), (230, 200, 60), "cap"),
]
ZOMBIE_CODES = ["gho", "grl", "gsg", "mil"]
ZOMBIE_SKIN = (122, 150, 100)
BLOOD = (110, 18, 16)


def body_texture(skin, zombie):
    code, shirt, trousers, boots, skintone, hair, accent, headgear = skin
    rng = Rng(sum(ord(c) * (i + 7) for i, c in enumerate(code)) + (991 if zombie else 0))
    if zombie:
        skintone = ZOMBIE_SKIN
        shirt = shade(mix(shirt, (90, 96, 70), 0.3), 0.8)
        trousers = shade(trousers, 0.8)
    px = [[(255, 0, 255, 255)] * TEX for _ in range(TEX)]

    def fill(region, colour):
        colour = tuple(colour[:3]) + (255,)
        x0, y0, x1, y1 = REGIONS[region]
        for y in range(y0, y1):
            for x in range(x0, x1):
                px[y][x] = colour

    def rect(region, fx0, fy0, fx1, fy1, colour):
        """A rectangle in fractions of a region (fy from the bottom)."""
        colour = tuple(colour[:3]) + (255,)
        x0, y0, x1, y1 = REGIONS[region]
        w, h = x1 - x0, y1 - y0
        for y in range(y0 + int(fy0 * h), y0 + int(math.ceil(fy1 * h))):
            for x in range(x0 + int(fx0 * w), x0 + int(math.ceil(fx1 * w))):
                if x0 <= x < x1 and y0 <= y < y1:
                    px[y][x] = colour

    def grain(region, colour, amount=0.06):
        x0, y0, x1, y1 = REGIONS[region]
        for y in range(y0, y1):
            for x in range(x0, x1):
                px[y][x] = shade(colour, 1 - amount + 2 * amount * rng.next())

    skin_c = tuple(skintone) + (255,)
    for reg, col in (("skin", skin_c), ("shirt", shirt), ("trousers", trousers), ("boot", boots), ("accent", accent)):
        grain(reg, col, 0.04)
    hair_c = tuple(hair) + (255,)
    grain("hair", hair_c, 0.05)

    # head: skin with the headgear over the top; a face at the front
    for reg in ("face", "head_side", "head_back"):
        grain(reg, skin_c, 0.03)
    top = {"mask": 0.0, "helmet": 0.62, "hair": 0.6, "cap": 0.68, "hood": 0.55, "bandana": 0.7, "skull": 0.0}[headgear]
    if headgear in ("mask", "skull"):
        for reg in ("face", "head_side", "head_back"):
            grain(reg, hair_c, 0.04)
        if headgear == "mask":
            rect("face", 0.12, 0.48, 0.88, 0.7, skin_c)  # eye slit
    else:
        for reg in ("face", "head_side", "head_back"):
            rect(reg, 0, top, 1, 1, hair_c)
        if headgear == "hair":
            rect("head_back", 0, 0.15, 1, 1, hair_c)
            rect("head_side", 0.55, 0.2, 1, 1, hair_c)
        if headgear == "hood":
            rect("head_side", 0, 0, 0.25, 1, hair_c)
            rect("head_side", 0.75, 0, 1, 1, hair_c)
            rect("head_back", 0, 0, 1, 1, hair_c)
        if headgear in ("helmet", "cap"):
            rect("face", 0, top - 0.05, 1, top, shade(hair_c, 0.7))  # brim
        if headgear == "bandana":
            rect("face", 0, 0, 1, 0.38, hair_c)  # a cloth over mouth and nose
    eye = (200, 30, 20, 255) if zombie else (30, 30, 36, 255)
    white = (230, 230, 220, 255) if not zombie else (210, 200, 120, 255)
    rect("face", 0.2, 0.5, 0.4, 0.6, white)
    rect("face", 0.6, 0.5, 0.8, 0.6, white)
    rect("face", 0.28, 0.5, 0.38, 0.6, eye)
    rect("face", 0.62, 0.5, 0.72, 0.6, eye)
    brow = shade(hair_c if headgear not in ("mask", "skull") else skin_c, 0.6)
    rect("face", 0.18, 0.63, 0.42, 0.67, brow)
    rect("face", 0.58, 0.63, 0.82, 0.67, brow)
    if headgear == "skull":
        rect("face", 0.2, 0.45, 0.8, 0.65, (20, 20, 20, 255))
        rect("face", 0.25, 0.5, 0.4, 0.6, eye if zombie else (240, 240, 240, 255))
        rect("face", 0.6, 0.5, 0.75, 0.6, eye if zombie else (240, 240, 240, 255))
        for i in range(5):
            rect("face", 0.3 + i * 0.09, 0.2, 0.35 + i * 0.09, 0.3, (230, 230, 225, 255))
    elif headgear != "bandana":
        rect("face", 0.46, 0.36, 0.54, 0.47, shade(skin_c, 0.85))  # nose
        mouth = (70, 20, 20, 255) if zombie else shade(skin_c, 0.6)
        rect("face", 0.32, 0.24, 0.68, 0.29 if not zombie else 0.33, mouth)

    # torso: shirt, a vest with pockets at the front, a belt at the bottom, the collar at the top
    for reg in ("torso_front", "torso_back", "torso_side"):
        grain(reg, shirt, 0.05)
        rect(reg, 0, 0.0, 1, 0.12, trousers)
        rect(reg, 0, 0.12, 1, 0.18, shade(boots, 1.2))  # belt
        rect(reg, 0, 0.93, 1, 1, skin_c)  # neck
    vest = shade(shirt, 0.72)
    rect("torso_front", 0.08, 0.2, 0.92, 0.86, vest)
    rect("torso_front", 0.14, 0.4, 0.42, 0.58, shade(vest, 0.8))
    rect("torso_front", 0.58, 0.4, 0.86, 0.58, shade(vest, 0.8))
    rect("torso_front", 0.56, 0.7, 0.84, 0.78, accent)  # badge
    rect("torso_back", 0.1, 0.3, 0.9, 0.86, vest)
    rect("torso_side", 0.2, 0.2, 0.8, 0.86, vest)
    rect("torso_front", 0.47, 0.18, 0.53, 0.2, (200, 180, 80, 255))  # buckle

    # sleeves: shirt, a band in the team's accent near the shoulder, a cuff at the wrist
    grain("sleeve", shirt, 0.05)
    rect("sleeve", 0, 0.62, 1, 0.7, accent)
    rect("sleeve", 0, 0.0, 1, 0.06, shade(shirt, 0.7))
    fill("sleeve_band", accent)

    # legs: trousers with knee pads, boots over the lower part
    for reg in ("leg_front", "leg_side"):
        grain(reg, trousers, 0.05)
        rect(reg, 0, 0, 1, 0.2, boots)
        rect(reg, 0, 0.2, 1, 0.23, shade(boots, 1.3))
    rect("leg_front", 0.2, 0.42, 0.8, 0.55, shade(trousers, 0.7))
    rect("leg_side", 0.3, 0.62, 0.7, 0.78, shade(trousers, 0.85))  # thigh pocket

    if zombie:
        # torn, bloody patches
        for _ in range(26):
            reg = ["torso_front", "torso_back", "torso_side", "sleeve", "leg_front", "leg_side", "face"][int(rng.next() * 7)]
            x0, y0, x1, y1 = REGIONS[reg]
            cx, cy = x0 + rng.next() * (x1 - x0), y0 + rng.next() * (y1 - y0)
            rad = 1.5 + rng.next() * 3
            colour = BLOOD if rng.next() < 0.6 else skin_c
            for y in range(int(cy - rad), int(cy + rad) + 1):
                for x in range(int(cx - rad), int(cx + rad) + 1):
                    if x0 <= x < x1 and y0 <= y < y1 and (x - cx) ** 2 + (y - cy) ** 2 <= rad * rad:
                        px[y][x] = shade(colour, 0.85 + 0.3 * rng.next())
    return px


def hand_texture(zombie):
    rng = Rng(4242 if zombie else 2424)
    base = ZOMBIE_SKIN if zombie else (58, 56, 52)  # gloves
    px = []
    for y in range(HAND_TEX):
        row = []
        for x in range(HAND_TEX):
            c = shade(base + (255,), 0.94 + 0.12 * rng.next())
            if y > HAND_TEX * 0.8:
                c = shade(c, 0.8)  # cuff
            if zombie and rng.next() < 0.05:
                c = shade(BLOOD + (255,), 0.9)
            row.append(c)
        px.append(row)
    return px


# ---------------------------------------------------------------------------------- animation

AX_X, AX_Y, AX_Z = (1, 0, 0), (0, 1, 0), (0, 0, 1)


def rot(*parts):
    """Product of (axis, degrees) rotations in the body's frame, applied right to left."""
    q = Q_ID
    for axis, deg in parts:
        q = q_mul(q, q_axis(deg, axis))
    return q


# Named motions (rotations in the body's frame, relative to the parent bone).
def swing(deg):  # a limb hanging down swings its end forward
    return (AX_X, -deg)


def bend_knee(deg):  # the lower leg folds back
    return (AX_X, deg)


def lean(deg):  # the upper body leans forward (negative: back)
    return (AX_X, deg)


def look_up(deg):
    return (AX_X, -deg)


def turn(deg):  # towards the right
    return (AX_Y, deg)


def raise_r(deg):  # the right arm away from the body, sideways
    return (AX_Z, deg)


def raise_l(deg):
    return (AX_Z, -deg)


LEG_BONES = ["B_Spine1", "B_Hip_L", "B_Knee_L", "B_Hip_R", "B_Knee_R"]
UPPER_BONES = ["B_Spine2", "B_Spine3", "B_Spine4", "B_Neck", "B_Head", "B_Shoulder_L", "B_Arm_L", "B_Hand_L",
               "B_Shoulder_R", "B_Arm_R", "B_Hand_R"]
ALL_BONES = LEG_BONES + UPPER_BONES


def local_rotation(bone, delta):
    parent = PARENT[bone]
    pw = REST_WORLD_Q[parent] if parent else Q_ID
    return q_mul(q_mul(q_mul(q_conj(pw), delta), pw), REST_LOCAL_Q[bone])


def clip(keys, bones, length, loop):
    """keys: [(time, {bone: delta quaternion, "drop": pelvis offset (x, y, z)})]."""
    curves = []
    for bone in bones:
        c = {"path": bone_path(bone), "rotation": []}
        for t, pose in keys:
            q = local_rotation(bone, pose.get(bone, Q_ID))
            c["rotation"].append([r(t, 4)] + [r(v) for v in q])
        if bone == "B_Spine1":
            c["position"] = []
            for t, pose in keys:
                p = v_add(LOCAL_POS[bone], pose.get("drop", (0, 0, 0)))
                c["position"].append([r(t, 4)] + [r(v) for v in p])
        curves.append(c)
    return {"length": length, "loop": loop, "curves": curves}


def still(pose, bones, length=1.0, loop=True):
    return clip([(0, pose), (length, pose)], bones, length, loop)


# --- legs


def gait(length, thigh, knee, lift, bob, lean_deg, axis_swing=None, reverse=False, crouch=None):
    """A walking cycle: each leg swings `thigh` degrees either way, the knee folds up to `knee`
    while the leg comes forward, the pelvis bobs by `bob`. `axis_swing` (for sideways steps)
    swings the legs about the forward axis instead. `crouch` (thigh, knee, drop) bends the stance."""
    keys = []
    steps = 8
    for i in range(steps + 1):
        ph = i / steps
        t = ph * length
        if reverse:
            ph = 1 - ph
        pose = {}
        base_t, base_k, drop = crouch if crouch else (0, 0, 0)
        lean_all = lean_deg + (20 if crouch else 0)
        pose["B_Spine1"] = rot(lean(lean_all))
        for side, off in (("R", 0.0), ("L", 0.5)):
            a = math.sin(2 * math.pi * (ph + off))
            # the knee folds while the leg swings forward (cos > 0 half of the cycle)
            fold = max(0.0, math.cos(2 * math.pi * (ph + off)))
            if axis_swing:
                sign = 1 if side == "R" else -1
                pose["B_Hip_" + side] = rot(swing(base_t + lean_all), (AX_Z, sign * axis_swing * max(0.0, a)))
                pose["B_Knee_" + side] = rot(bend_knee(base_k + knee * fold))
            else:
                pose["B_Hip_" + side] = rot(swing(base_t + lean_all + thigh * a + lift * fold))
                pose["B_Knee_" + side] = rot(bend_knee(base_k + knee * fold))
        pose["drop"] = (0, -drop - bob * (0.5 + 0.5 * math.cos(4 * math.pi * ph)), 0)
        keys.append((t, pose))
    return clip(keys, LEG_BONES, length, True)


def legs_still(thigh_r=0, thigh_l=0, knee_r=0, knee_l=0, drop=0.0, lean_deg=0.0, spread=0.0):
    pose = {"B_Spine1": rot(lean(lean_deg)),
            "B_Hip_R": rot(swing(thigh_r + lean_deg), (AX_Z, spread)), "B_Knee_R": rot(bend_knee(knee_r)),
            "B_Hip_L": rot(swing(thigh_l + lean_deg), (AX_Z, -spread)), "B_Knee_L": rot(bend_knee(knee_l)),
            "drop": (0, -drop, 0)}
    return pose


def breathing(length=3.0):
    keys = []
    for i in range(5):
        t = i / 4 * length
        b = math.sin(2 * math.pi * i / 4)
        pose = legs_still(thigh_r=2, thigh_l=-2, knee_r=3, knee_l=3, drop=0.01 + 0.006 * b, spread=2)
        keys.append((t, pose))
    return clip(keys, LEG_BONES, length, True)


CROUCH = (75, 95, 0.29)  # thigh, knee, pelvis drop

# --- arms: one hold per weapon slot (0 primary, 1 pistol, 2 melee, 3 grenade, 4 extra, 5 block)

HOLDS = {
    0: {"B_Shoulder_R": rot(swing(28), raise_r(-14)), "B_Arm_R": rot(swing(68)), "B_Hand_R": rot(raise_r(-10)),
        "B_Shoulder_L": rot(swing(52), raise_l(-34)), "B_Arm_L": rot(swing(40)),
        "B_Spine3": rot(turn(-8)), "B_Head": rot(turn(8))},
    1: {"B_Shoulder_R": rot(swing(70), raise_r(-14)), "B_Arm_R": rot(swing(10)),
        "B_Shoulder_L": rot(swing(66), raise_l(-30)), "B_Arm_L": rot(swing(22))},
    2: {"B_Shoulder_R": rot(swing(40), raise_r(-8)), "B_Arm_R": rot(swing(62)),
        "B_Shoulder_L": rot(swing(22), raise_l(-10)), "B_Arm_L": rot(swing(40))},
    3: {"B_Shoulder_R": rot(swing(28), raise_r(20)), "B_Arm_R": rot(swing(110)),
        "B_Shoulder_L": rot(swing(45), raise_l(-12)), "B_Arm_L": rot(swing(30))},
    4: {"B_Shoulder_R": rot(swing(60), raise_r(-10)), "B_Arm_R": rot(swing(30)),
        "B_Shoulder_L": rot(swing(15)), "B_Arm_L": rot(swing(25))},
    5: {"B_Shoulder_R": rot(swing(58), raise_r(-16)), "B_Arm_R": rot(swing(40)),
        "B_Shoulder_L": rot(swing(58), raise_l(-16)), "B_Arm_L": rot(swing(40))},
}
ZOMBIE_ARMS = {"B_Shoulder_R": rot(swing(88), raise_r(-6)), "B_Arm_R": rot(swing(4)),
               "B_Shoulder_L": rot(swing(84), raise_l(-6)), "B_Arm_L": rot(swing(6)),
               "B_Head": rot(look_up(-12), turn(6)), "B_Spine3": rot(lean(6))}
ARMS_DOWN = {"B_Shoulder_R": rot(swing(8), raise_r(-4)), "B_Arm_R": rot(swing(14)),
             "B_Shoulder_L": rot(swing(8), raise_l(-4)), "B_Arm_L": rot(swing(14))}


# The right hand turned about its length so that a weapon on it (barrel along the hand, its top
# along the hand's -z) stands upright once the arm points forward.
GRIP = rot(turn(-90))


def grip(pose):
    p = dict(pose)
    p["B_Hand_R"] = q_mul(p.get("B_Hand_R", Q_ID), GRIP)
    return p


def with_aim(pose, rx, recoil=0.0, sel=0):
    """The hold turned up or down with the view (rx +1 up, -1 down); a shot kicks the arms up."""
    p = grip(pose) if pose is not ZOMBIE_ARMS else dict(pose)
    up = 28 * rx
    for bone, share in (("B_Spine3", 0.35), ("B_Spine4", 0.35), ("B_Head", 0.3)):
        p[bone] = q_mul(rot(look_up(up * share)), p.get(bone, Q_ID))
    if recoil:
        kick = 9 * recoil
        p["B_Shoulder_R"] = q_mul(rot(swing(kick), raise_r(-3 if sel else 3)), p["B_Shoulder_R"])
        p["B_Shoulder_L"] = q_mul(rot(swing(kick * 0.7)), p["B_Shoulder_L"])
        p["B_Spine4"] = q_mul(rot(lean(-3 - 2 * sel)), p.get("B_Spine4", Q_ID))
    return p


def upper_clip(pose):
    return still(pose, UPPER_BONES)


def transition_clip(frm, to, length, bones=UPPER_BONES, mid=None, mid_at=0.5):
    keys = [(0, frm)]
    if mid:
        keys.append((length * mid_at, mid))
    keys.append((length, to))
    return clip(keys, bones, length, False)


def lerp_pose(a, b, t):
    """Pose halfway (by t) between two poses (normalised linear blend of the quaternions)."""
    out = {}
    for k in set(a) | set(b):
        if k == "drop":
            out[k] = v_add(v_mul(a.get(k, (0, 0, 0)), 1 - t), v_mul(b.get(k, (0, 0, 0)), t))
            continue
        qa, qb = a.get(k, Q_ID), b.get(k, Q_ID)
        if sum(x * y for x, y in zip(qa, qb)) < 0:
            qb = tuple(-c for c in qb)
        q = tuple(x * (1 - t) + y * t for x, y in zip(qa, qb))
        n = math.sqrt(sum(c * c for c in q))
        out[k] = tuple(c / n for c in q)
    return out


# --- whole-body poses for the menu and the podium

def full(upper, legs):
    p = dict(legs)
    p.update(upper)
    return p


MENU_POSE = full(grip({"B_Shoulder_R": rot(swing(34), raise_r(-16)), "B_Arm_R": rot(swing(58)), "B_Hand_R": rot(raise_r(-12)),
                  "B_Shoulder_L": rot(swing(52), raise_l(-30)), "B_Arm_L": rot(swing(48)),
                  "B_Spine3": rot(turn(-10)), "B_Head": rot(turn(14), look_up(4))}),
                 legs_still(thigh_r=-6, thigh_l=10, knee_r=4, knee_l=8, drop=0.015, spread=5))
PODIUM = {
    1: full({"B_Shoulder_R": rot(raise_r(150)), "B_Arm_R": rot(raise_r(20)),
             "B_Shoulder_L": rot(raise_l(150)), "B_Arm_L": rot(raise_l(20)), "B_Head": rot(look_up(12))},
            legs_still(spread=8)),
    2: full({"B_Shoulder_R": rot(swing(40), raise_r(-30)), "B_Arm_R": rot(swing(100), turn(-50)),
             "B_Shoulder_L": rot(swing(40), raise_l(-30)), "B_Arm_L": rot(swing(100), turn(50)),
             "B_Head": rot(look_up(8))},
            legs_still(spread=6)),
    3: full({"B_Shoulder_R": rot(swing(70), raise_r(50)), "B_Arm_R": rot(swing(120)),
             "B_Shoulder_L": rot(swing(6))},
            legs_still(spread=2)),
    4: full({"B_Shoulder_R": rot(raise_r(130)), "B_Arm_R": rot(raise_r(30)),
             "B_Shoulder_L": rot(swing(-10), raise_l(30)), "B_Arm_L": rot(swing(90), raise_l(-60)),
             "B_Spine3": rot(turn(10))},
            legs_still(thigh_r=8, knee_r=10, spread=4)),
    5: full({"B_Shoulder_R": rot(swing(90)), "B_Arm_R": rot(swing(10)),
             "B_Shoulder_L": rot(swing(6)), "B_Head": rot(turn(-10), look_up(5))},
            legs_still(thigh_l=12, knee_l=14, spread=3)),
}

# --- reactions

HIT = {
    "hit_head_0": {"B_Head": rot(look_up(30), turn(10)), "B_Spine4": rot(lean(-8))},
    "hit_head_1": {"B_Head": rot(look_up(24), turn(-14)), "B_Spine4": rot(lean(-6), turn(-6))},
    "hit_body_0": {"B_Spine3": rot(lean(-14), turn(12)), "B_Spine4": rot(lean(-6)), "B_Head": rot(look_up(-8))},
    "hit_body_1": {"B_Spine3": rot(lean(-12), turn(-14)), "B_Spine2": rot(lean(-6)), "B_Head": rot(look_up(-10))},
}
HIT_BONES = ["B_Spine2", "B_Spine3", "B_Spine4", "B_Head"]


def build_clips():
    clips = {}
    clips["idle"] = breathing()
    clips["walk_f"] = gait(1.0, 22, 32, 4, 0.012, 2)
    clips["walk_b"] = gait(1.0, 18, 28, 2, 0.012, 0, reverse=True)
    clips["run_f"] = gait(0.66, 36, 70, 12, 0.035, 8)
    clips["run_b"] = gait(0.72, 28, 56, 6, 0.03, 0, reverse=True)
    clips["run_r"] = gait(0.7, 0, 40, 0, 0.025, 3, axis_swing=24)
    clips["run_l"] = gait(0.7, 0, 40, 0, 0.025, 3, axis_swing=24, reverse=True)
    clips["crouch_idle"] = still(legs_still(CROUCH[0] + 6, CROUCH[0] - 4, CROUCH[1], CROUCH[1] + 6, CROUCH[2], 20),
                                 LEG_BONES)
    clips["crouch_f"] = gait(1.1, 14, 24, 4, 0.01, 0, crouch=CROUCH)
    clips["crouch_b"] = gait(1.1, 12, 20, 2, 0.01, 0, crouch=CROUCH, reverse=True)
    clips["crouch_r"] = gait(1.1, 0, 20, 0, 0.01, 0, crouch=CROUCH, axis_swing=14)
    clips["crouch_l"] = gait(1.1, 0, 20, 0, 0.01, 0, crouch=CROUCH, axis_swing=14, reverse=True)
    clips["jump"] = still(legs_still(thigh_r=48, thigh_l=22, knee_r=78, knee_l=50, drop=-0.05, lean_deg=4), LEG_BONES)
    for cls, hold in HOLDS.items():
        for name, rx in (("down", -1), ("level", 0), ("up", 1)):
            clips[f"hold{cls}_{name}"] = upper_clip(with_aim(hold, rx))
            for sel in (0, 1):
                clips[f"hold{cls}_{name}_shot{sel}"] = upper_clip(with_aim(hold, rx, 1.0, sel))
        clips[f"draw{cls}"] = transition_clip(ARMS_DOWN, with_aim(hold, 0), 0.45,
                                              mid=lerp_pose(ARMS_DOWN, with_aim(hold, 0), 0.4), mid_at=0.5)
        # Reload: the left hand goes down to the belt for a fresh magazine and comes back.
        reach = dict(with_aim(hold, 0))
        reach["B_Shoulder_L"] = rot(swing(10), raise_l(-14))
        reach["B_Arm_L"] = rot(swing(60))
        reach["B_Head"] = rot(look_up(-20))
        clips[f"reload{cls}"] = clip([(0, with_aim(hold, 0)), (0.5, reach), (0.9, reach), (1.6, with_aim(hold, 0))],
                                     UPPER_BONES, 1.6, False)
    for name, rx in (("down", -1), ("level", 0), ("up", 1)):
        clips[f"zhands_{name}"] = upper_clip(with_aim(ZOMBIE_ARMS, rx * 0.5))
        for sel in (0, 1):
            swipe = dict(with_aim(ZOMBIE_ARMS, rx * 0.5))
            side = "B_Shoulder_R" if sel == 0 else "B_Shoulder_L"
            swipe[side] = q_mul(rot(swing(-25)), swipe[side])
            clips[f"zhands_{name}_shot{sel}"] = upper_clip(swipe)
    clips["zombiehands_draw"] = transition_clip(ARMS_DOWN, ZOMBIE_ARMS, 0.5)
    for name, pose in HIT.items():
        clips[name] = clip([(0, {}), (0.08, pose), (0.3, {})], HIT_BONES, 0.3, False)
    clips["menu"] = clip([(0, full(ARMS_DOWN, legs_still())), (0.6, MENU_POSE)], ALL_BONES, 0.6, False)
    for n, pose in PODIUM.items():
        clips[f"pose_{n}"] = clip([(0, full(ARMS_DOWN, legs_still())), (0.5, pose)], ALL_BONES, 0.5, False)
    return clips


# ------------------------------------------------------------------------------------ controller

A = "player/anim/"


def tree1(param, children):
    return {"blend": "1d", "parameter": param,
            "children": [{"threshold": t, "motion": m} for t, m in children]}


def tree2(children):
    return {"blend": "2d", "parameter": "y", "parameterY": "x",
            "children": [{"position": [p[0], p[1]], "motion": m} for p, m in children]}


def aim_tree(prefix):
    """One weapon class: the hold turned with "rx", and while "shoot" rises, one of the two shot
    poses ("shootsel") turned the same way."""
    def by_rx(suffix):
        return tree1("rx", [(-1, A + prefix + "_down" + suffix), (0, A + prefix + "_level" + suffix),
                            (1, A + prefix + "_up" + suffix)])
    return tree1("shoot", [(0, by_rx("")), (1, tree1("shootsel", [(0, by_rx("_shot0")), (1, by_rx("_shot1"))]))])


def controller(zombie):
    stand = tree2([((0, 0), A + "idle"), ((0, 0.4), A + "walk_f"), ((0, 1), A + "run_f"), ((0, -0.4), A + "walk_b"),
                   ((0, -1), A + "run_b"), ((1, 0), A + "run_r"), ((-1, 0), A + "run_l")])
    crouch = tree2([((0, 0), A + "crouch_idle"), ((0, 1), A + "crouch_f"), ((0, -1), A + "crouch_b"),
                    ((1, 0), A + "crouch_r"), ((-1, 0), A + "crouch_l")])
    legs = tree1("jump", [(0, stand), (1, A + "jump"), (2, crouch)])
    classes = []
    for cls in range(6):
        prefix = "zhands" if (zombie and cls == 2) else f"hold{cls}"
        classes.append((cls, aim_tree(prefix)))
    upper = tree1("weapon_class", classes)
    locomotion = {"blend": "direct", "children": [{"parameter": "one", "motion": legs},
                                                  {"parameter": "one", "motion": upper}]}
    draw = tree1("weapon_class", [(c, A + ("zombiehands_draw" if zombie and c == 2 else f"draw{c}"))
                                  for c in range(6)])
    reload = tree1("weapon_class", [(c, A + f"reload{c}") for c in range(6)])
    base_states = [{"name": "Locomotion", "motion": locomotion}, {"name": "Menu", "motion": A + "menu"},
                   {"name": "None"}]
    base_states += [{"name": f"pose_{n}", "motion": A + f"pose_{n}"} for n in range(1, 6)]
    return {
        "parameters": [
            {"name": "rx", "type": "float"}, {"name": "x", "type": "float"}, {"name": "y", "type": "float"},
            {"name": "jump", "type": "float"}, {"name": "shoot", "type": "float"},
            {"name": "shootsel", "type": "int"}, {"name": "weapon_class", "type": "int"},
            # constant 1: the weight of each half of the body in the base state
            {"name": "one", "type": "float", "default": 1},
        ],
        "layers": [
            {"name": "Base", "weight": 1, "defaultState": "Locomotion", "states": base_states},
            {"name": "Weapon", "weight": 1, "defaultState": "None",
             "states": [{"name": "None"}, {"name": "weapon_draw", "motion": draw},
                        {"name": "weapon_reload", "motion": reload},
                        {"name": "w_zombiehands_draw", "motion": A + "zombiehands_draw"}],
             "transitions": [{"from": "weapon_draw", "to": "None", "exitTime": 1, "duration": 0.12},
                             {"from": "weapon_reload", "to": "None", "exitTime": 1, "duration": 0.15}]},
            {"name": "Damage", "weight": 0, "defaultState": "None",
             "states": [{"name": "None"}] + [{"name": n, "motion": A + n} for n in HIT],
             "transitions": [{"from": n, "to": "None", "exitTime": 1, "duration": 0.05} for n in HIT]},
        ],
    }


# ---------------------------------------------------------------------------------------- prefab


def prefab(name, body_mat, hand_mat, ctl):
    def bone_obj(bname):
        q = REST_LOCAL_Q[bname]
        obj = {"name": bname, "transform": {"position": [r(c) for c in LOCAL_POS[bname]], "rotation": [r(c) for c in q]}}
        kids = [bone_obj(b[0]) for b in BONES if b[1] == bname]
        if kids:
            obj["children"] = kids
        return obj

    return {
        "name": name,
        "components": [{"type": "Animator", "controller": ctl}],
        "children": [
            bone_obj("Bone_Root"),
            {"name": "model", "components": [{
                "type": "SkinnedMeshRenderer", "mesh": "player/mesh/body",
                "bones": [name + "/" + bone_path(b) for b in NAMES],
                "rootBone": name + "/Bone_Root",
                "materials": [body_mat, hand_mat]}]},
        ],
    }


def material(texture):
    return {"shader": "Standard", "properties": {"_MainTex": texture, "_Color": [1, 1, 1, 1], "_Glossiness": 0.1,
                                                 "_Metallic": 0}}


def dump(path, data):
    genlib.write_json(path, data, indent=None, separators=(",", ":"))


def texture(path, size, rows):
    """rows: bottom row first (y from the bottom, as the engine reads uv)."""
    genlib.write_png(path, size, size, reversed(rows))


def main():
    root = genlib.resources()
    out = os.path.join(root, "player")
    dump(os.path.join(out, "mesh", "body.json"), build_mesh())
    for skin in SKINS:
        code = skin[0]
        for zombie in (False, True):
            tex = f"body_{code}" + ("_z" if zombie else "")
            texture(os.path.join(out, "texture", tex + ".png"), TEX, body_texture(skin, zombie))
            dump(os.path.join(out, "material", tex + ".json"), material("player/texture/" + tex))
        name = f"player_w_{code}_prefab"
        dump(os.path.join(out, "prefab", name + ".json"),
             prefab(name, f"player/material/body_{code}", "player/material/hand_def", A + "player_controller"))
    for zombie in (False, True):
        tex = "hand_def" + ("_z" if zombie else "")
        texture(os.path.join(out, "texture", tex + ".png"), HAND_TEX, hand_texture(zombie))
        dump(os.path.join(out, "material", tex + ".json"), material("player/texture/" + tex))
    for code in ZOMBIE_CODES:
        name = f"player_w_{code}_z_prefab"
        dump(os.path.join(out, "prefab", name + ".json"),
             prefab(name, f"player/material/body_{code}_z", "player/material/hand_def_z", A + "zombie_controller"))
    for cname, data in build_clips().items():
        dump(os.path.join(out, "anim", cname + ".json"), data)
    dump(os.path.join(out, "anim", "player_controller.json"), controller(False))
    dump(os.path.join(out, "anim", "zombie_controller.json"), controller(True))


if __name__ == "__main__":
    main()
