#!/usr/bin/env python3
"""Writes the seed inputs of the fuzz targets that take files of their own (fuzz/corpus/NAME).

The seeds are committed; run this again only to change them. Every file is small, so that the
test command replays them all in seconds. JPEG and the formats the game refuses come from
ImageMagick's convert, WebP from libwebp; everything else is written here byte by byte.
"""
import ctypes
import os
import struct
import subprocess
import sys
import tempfile
import zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus")


def write(target, name, data):
    folder = os.path.join(ROOT, target)
    os.makedirs(folder, exist_ok=True)
    if isinstance(data, str):
        data = data.encode("utf-8")
    with open(os.path.join(folder, name), "wb") as out:
        out.write(data)


def utf16(text, mark=True):
    return (b"\xff\xfe" if mark else b"") + text.encode("utf-16-le")


# A small picture every format draws from: a gradient with a transparent corner.
def pixels(width, height, channels):
    out = bytearray()
    for y in range(height):
        for x in range(width):
            rgba = [(x * 255) // max(width - 1, 1), (y * 255) // max(height - 1, 1), 128,
                    0 if x + y == 0 else 255]
            out += bytes(rgba[:channels])
    return bytes(out)


# ---- PNG, written here so that every colour type, depth and interlacing is covered.
def png_chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)


def png(width, height, depth, colour_type, rows, interlace=0, extra=b""):
    header = struct.pack(">IIBBBBB", width, height, depth, colour_type, 0, 0, interlace)
    raw = b"".join(b"\x00" + row for row in rows)
    return (b"\x89PNG\r\n\x1a\n" + png_chunk(b"IHDR", header) + extra +
            png_chunk(b"IDAT", zlib.compress(raw, 9)) + png_chunk(b"IEND", b""))


def png_rows(width, height, channels, depth=8):
    data = pixels(width, height, channels)
    rows = []
    for y in range(height):
        row = data[y * width * channels:(y + 1) * width * channels]
        if depth == 16:
            row = b"".join(bytes([v, v]) for v in row)
        rows.append(row)
    return rows


def packed_rows(width, height, depth):
    rows = []
    for y in range(height):
        bits = "".join(format((x + y) % (1 << depth), "0%db" % depth) for x in range(width))
        bits += "0" * (-len(bits) % 8)
        rows.append(bytes(int(bits[i:i + 8], 2) for i in range(0, len(bits), 8)))
    return rows


def png_seeds():
    t = "image_decoders"
    write(t, "rgb.png", png(5, 3, 8, 2, png_rows(5, 3, 3)))
    write(t, "rgba.png", png(5, 3, 8, 6, png_rows(5, 3, 4)))
    write(t, "rgba16.png", png(3, 2, 16, 6, png_rows(3, 2, 4, 16)))
    write(t, "rgb16.png", png(3, 2, 16, 2, png_rows(3, 2, 3, 16)))
    write(t, "grey.png", png(4, 4, 8, 0, png_rows(4, 4, 1)))
    write(t, "grey1.png", png(9, 3, 1, 0, packed_rows(9, 3, 1)))
    write(t, "greyalpha.png", png(4, 2, 8, 4, png_rows(4, 2, 2)))
    palette = png_chunk(b"PLTE", bytes([255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255]))
    write(t, "palette.png", png(6, 3, 2, 3, packed_rows(6, 3, 2), extra=palette))
    write(t, "palette-trns.png",
          png(6, 3, 2, 3, packed_rows(6, 3, 2), extra=palette + png_chunk(b"tRNS", bytes([0, 128]))))
    write(t, "grey-trns.png", png(4, 4, 8, 0, png_rows(4, 4, 1), extra=png_chunk(b"tRNS", b"\x00\x80")))
    # Adam7 passes of a picture larger than one 8 x 8 block.
    write(t, "interlaced.png", png(10, 9, 8, 6, png_rows(10, 9, 4), interlace=1))
    full = png(5, 3, 8, 6, png_rows(5, 3, 4))
    write(t, "truncated.png", full[:len(full) - 20])


# ---- Legacy version 2 PVR: 52-byte header, 4-4-4-4 words.
def pvr(width, height, data_size=None, words=None):
    if words is None:
        words = b"".join(struct.pack("<H", (x * 0x1111 + y * 0x0F0F) & 0xFFFF)
                         for y in range(height) for x in range(width))
    if data_size is None:
        data_size = len(words)
    header = struct.pack("<IIIIIIIIIII4sI", 52, height, width, 0, 0x8010, data_size, 16,
                         0xF000, 0x0F00, 0x00F0, 0x000F, b"PVR!", 1)
    return header + words


def pvr_seeds():
    t = "image_decoders"
    write(t, "rgba4444.pvr", pvr(4, 4))
    write(t, "npot.pvr", pvr(5, 3))
    write(t, "short-data.pvr", pvr(4, 4, data_size=64, words=b"\x00" * 16))


# ---- JPEG, WebP and the formats the game refuses, from the tools that write them.
def convert(args, suffix):
    with tempfile.TemporaryDirectory() as tmp:
        out = os.path.join(tmp, "out" + suffix)
        subprocess.run(["convert"] + args + [out], check=True)
        with open(out, "rb") as f:
            return f.read()


def gradient(size="8x6"):
    return ["-size", size, "gradient:red-blue", "-strip"]


def jpeg_seeds():
    t = "image_decoders"
    colour = convert(gradient() + ["-quality", "70"], ".jpg")
    write(t, "colour.jpg", colour)
    write(t, "truncated.jpg", colour[:len(colour) * 2 // 3])
    write(t, "grey.jpg", convert(gradient() + ["-colorspace", "Gray"], ".jpg"))
    write(t, "progressive.jpg", convert(gradient("9x7") + ["-interlace", "JPEG"], ".jpg"))
    write(t, "restart.jpg", convert(gradient("17x9") + ["-define", "jpeg:restart-interval=1"], ".jpg"))
    write(t, "subsampled.jpg", convert(gradient("17x9") + ["-sampling-factor", "2x2"], ".jpg"))
    write(t, "cmyk.jpg", convert(gradient() + ["-colorspace", "CMYK"], ".jpg"))


def refused_seeds():
    t = "image_decoders"
    for name, suffix, extra in [("image.bmp", ".bmp", []), ("image.gif", ".gif", []),
                                ("image.tga", ".tga", []), ("image.psd", ".psd", []),
                                ("image.hdr", ".hdr", []), ("grey.pgm", ".pgm", ["-depth", "8"]),
                                ("colour.ppm", ".ppm", ["-depth", "8"])]:
        write(t, name, convert(gradient("4x3") + extra, suffix))


def webp_seeds():
    t = "image_decoders"
    lib = ctypes.CDLL("libwebp.so.7")
    out = ctypes.POINTER(ctypes.c_uint8)()
    for name, lossless, width, height in [("lossy.webp", False, 6, 4), ("lossless.webp", True, 6, 4),
                                          ("odd.webp", True, 7, 3)]:
        rgba = pixels(width, height, 4)
        if lossless:
            size = lib.WebPEncodeLosslessRGBA(rgba, width, height, width * 4, ctypes.byref(out))
        else:
            size = lib.WebPEncodeRGBA(rgba, width, height, width * 4, ctypes.c_float(60.0), ctypes.byref(out))
        if size == 0:
            sys.exit("libwebp could not encode " + name)
        write(t, name, ctypes.string_at(out, size))
        lib.WebPFree(out)


# ---- Windows cursors: one entry per depth the reader takes, and one file of several entries.
def dib(width, height, bits):
    colours = 1 << bits if bits <= 8 else 0
    header = struct.pack("<IiiHHIIiiII", 40, width, height * 2, 1, bits, 0, 0, 0, 0, colours, 0)
    palette = b"".join(bytes([i * 40 % 256, i * 90 % 256, i * 20 % 256, 0]) for i in range(colours))
    stride = ((width * bits + 31) // 32) * 4
    mask_stride = ((width + 31) // 32) * 4
    rows = b""
    for y in range(height):
        if bits == 32:
            row = b"".join(bytes([x * 30 % 256, y * 30 % 256, 200, 0 if x == y else 255]) for x in range(width))
        elif bits == 24:
            row = b"".join(bytes([x * 30 % 256, y * 30 % 256, 200]) for x in range(width))
        else:
            row = packed_rows(width, 1, bits)[0]
        rows += row + b"\x00" * (stride - len(row))
    mask = b"".join(bytes([0xF0 if y % 2 else 0x0F]) * mask_stride for y in range(height))
    return header + palette + rows + mask


def cursor(entries):
    out = struct.pack("<HHH", 0, 2, len(entries))
    offset = 6 + 16 * len(entries)
    bodies = b""
    for width, bits, hot in entries:
        body = dib(width, width, bits)
        out += struct.pack("<BBBBHHII", width % 256, width % 256, 0, 0, hot, hot, len(body), offset)
        offset += len(body)
        bodies += body
    return out + bodies


def cursor_seeds():
    t = "cursor_file"
    for bits in (1, 4, 8, 24, 32):
        write(t, "bits%d.cur" % bits, cursor([(8, bits, 2)]))
    write(t, "three-sizes.cur", cursor([(4, 32, 1), (16, 8, 5), (12, 24, 3)]))
    write(t, "hot-outside.cur", cursor([(8, 32, 40)]))


# ---- Text formats: desc documents, string tables, wide text, bitmap fonts.
DESC_SCENE = """// The pause menu
<Group>
{
   Name=pause
   Rect=0, 0, 1024, 768
   <Button>
   {
      Name=resume
      Rect=312, 300, 400, 80
      Text=resume
      Color=255, 210, 63, 255
      Font=font2
      Align=center
   }
   <Label>
   {
      Name=title
      Rect={ 312, 120, 400, 60 }
      Text=paused
      Scale=1.5
   }
}
"""

DESC_VALUES = """Level=3
Money={ 100, 20, 0, -5 }
Speeds={ 0.5, 1.25, -3e2 }
Names={ alpha, "beta gamma", delta }
Flag=true
Other=0
When=1700000000
Shape=x=12.5 y=3,4 w=100
Empty=
<Pack>
{
   Name=level01
   LevelsNum=6
   <Reward>
   {
      Stars=3
      Money=25
   }
}
"""

DESC_LEVEL = """<Level>
{
Mode = 1
FullMoves = 20
CompleteScore = 1500
Subset = { 1, 2, 3, 4, 5 }
Random = { 1, 1, 1, 1, 1 }
Field = {
0 0 0 0 0 0
0 1 2 3 4 0
0 0f1 0f2 0 0n1m3 0
0g1 0 0 0 0 0g1
}
}
"""

STRINGS = """// Texts of the game (English)
level=Level
score=Score
target=Target
play=Play
  spaced = with blanks around  
multi=first line\\nsecond line
quote="quoted"
score=Score again
/* a block
   comment */
empty=
no equals sign here
unicode=\u00e9t\u00e9 \u2605 \U0001F600
"""

FONT = """info face="Comfortaa" size=22 bold=0 italic=0 charset="" unicode=1 stretchH=100 smooth=1 aa=1 padding=0,0,0,0 spacing=0,0 outline=1
common lineHeight=27 base=21 scaleW=256 scaleH=128 pages=1 packed=0
page id=0 file="font0_0.png"
chars count=6
char id=32 x=1 y=1 width=0 height=0 xoffset=0 yoffset=21 xadvance=8 page=0 chnl=15
char id=97 x=2 y=1 width=11 height=14 xoffset=0 yoffset=8 xadvance=12 page=0 chnl=15
char id=98 x=14 y=1 width=12 height=19 xoffset=1 yoffset=3 xadvance=13 page=0 chnl=15
char id=99 x=27 y=1 width=10 height=14 xoffset=0 yoffset=8 xadvance=11 page=0 chnl=15
char id=100 x=38 y=1 width=12 height=19 xoffset=-1 yoffset=3 xadvance=13 page=0 chnl=15
char id=233 x=51 y=1 width=11 height=19 xoffset=0 yoffset=3 xadvance=12 page=0 chnl=15
kernings count=2
kerning first=97 second=98 amount=-1
kerning first=98 second=99 amount=2
"""

SPRITES = """<Sprite>
{
   Name=chip1
   Texture=t.png
   SizeX=4
   SizeY=2
   Time=640
   Color=239, 71, 111
}
<Sprite>
{
   Name=still
   Texture=t.png
}
<Sprite>
{
   Name=wide
   Texture=t.png
   SizeX=8
   SizeY=1
   Time=1
}
"""


def text_seeds():
    write("desc_reader", "scene.desc", DESC_SCENE)
    write("desc_reader", "values.desc", DESC_VALUES)
    write("desc_reader", "level.lvl", DESC_LEVEL)
    write("desc_reader", "wide.desc", utf16(DESC_SCENE))
    write("desc_reader", "wide-nomark.desc", utf16(DESC_VALUES, mark=False))
    write("desc_reader", "crlf.desc", DESC_VALUES.replace("\n", "\r\n"))

    write("string_table", "strings.txt", utf16(STRINGS))
    write("string_table", "crlf.txt", utf16(STRINGS.replace("\n", "\r\n")))
    write("string_table", "one.txt", utf16("title=Corbalune"))

    write("wide_text", "strings.txt", utf16(STRINGS))
    write("wide_text", "nomark.txt", utf16("plain=text\n", mark=False))
    write("wide_text", "surrogates.txt", b"\xff\xfe" + b"\x3d\xd8\x00\xde" + b"\x00\xd8a\x00" + b"\x00\xdc")
    write("wide_text", "odd.txt", b"\xff\xfeA\x00B")
    write("wide_text", "utf8.txt", "caf\u00e9 \u2605 \U0001F600 // comment\nnext /* x */ line\n")
    write("wide_text", "bad-utf8.txt", b"ok \xc3\x28 \xe2\x82 \xf0\x9f\x98 \xed\xa0\x80 \xff end")

    write("bitmap_font", "font.fnt", FONT)
    write("bitmap_font", "sprites.txt", SPRITES)
    write("bitmap_font", "font-and-sprites.txt", FONT + SPRITES)


def main():
    png_seeds()
    pvr_seeds()
    jpeg_seeds()
    webp_seeds()
    refused_seeds()
    cursor_seeds()
    text_seeds()


if __name__ == "__main__":
    main()
