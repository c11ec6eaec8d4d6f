#!/usr/bin/env python3
"""Writes the picture fixtures of the BMP, GIF and ICO decoder tests, byte by
byte from the file formats, and beside each good one NAME.rgb: its pixels as
red, green, blue bytes, top row first. Run from this folder."""
import struct
import zlib

W, H = 5, 3


def u16(v): return struct.pack('<H', v)
def u32(v): return struct.pack('<I', v)
def i32(v): return struct.pack('<i', v)


# Test colours: index -> (r, g, b).
PALETTE16 = [(16 * i, 255 - 16 * i, (37 * i) % 256) for i in range(16)]
PALETTE2 = [(0x10, 0x20, 0x30), (0xF0, 0xE0, 0xD0)]
PALETTE20 = [((13 * i) % 256, (101 + 7 * i) % 256, (250 - 11 * i) % 256) for i in range(20)]


def index_1(x, y): return (x + y) % 2
def index_4(x, y): return (x + 5 * y) % 16
def index_8(x, y): return (3 * x + 7 * y) % 20
def true_colour(x, y): return ((40 * x + 3) % 256, (90 * y + 5) % 256, (17 * x * y + 200) % 256)


def write(name, data):
    with open(name, 'wb') as f:
        f.write(data)


def expect(name, w, h, colour):
    write(name, bytes(c for y in range(h) for x in range(w) for c in colour(x, y)))


def pad(row):
    return row + b'\0' * (-len(row) % 4)


def packed_rows(w, h, bits, index, top_down=False):
    """Rows of palette indices, bottom row first unless top_down."""
    order = range(h) if top_down else range(h - 1, -1, -1)
    out = b''
    for y in order:
        acc, n, row = 0, 0, b''
        for x in range(w):
            acc = (acc << bits) | index(x, y)
            n += bits
            if n == 8:
                row += bytes([acc]); acc, n = 0, 0
        if n:
            row += bytes([acc << (8 - n)])
        out += pad(row)
    return out


def rgb_rows(w, h, bpp, colour, top_down=False):
    order = range(h) if top_down else range(h - 1, -1, -1)
    out = b''
    for y in order:
        row = b''
        for x in range(w):
            r, g, b = colour(x, y)
            if bpp == 24: row += bytes([b, g, r])
            elif bpp == 32: row += bytes([b, g, r, 0xFF])
        out += pad(row)
    return out


def quad_palette(pal): return b''.join(bytes([b, g, r, 0]) for r, g, b in pal)
def triple_palette(pal): return b''.join(bytes([b, g, r]) for r, g, b in pal)


def info_header(w, h, bits, compression=0, image_size=0, used=0):
    return u32(40) + i32(w) + i32(h) + u16(1) + u16(bits) + u32(compression) + u32(image_size) \
        + u32(2835) + u32(2835) + u32(used) + u32(0)


def bmp_file(dib_header, palette, pixels):
    offset = 14 + len(dib_header) + len(palette)
    return b'BM' + u32(offset + len(pixels)) + u16(0) + u16(0) + u32(offset) + dib_header \
        + palette + pixels


def write_bmps():
    px = packed_rows(W, H, 1, index_1)
    write('bmp1.bmp', bmp_file(info_header(W, H, 1), quad_palette(PALETTE2), px))
    expect('bmp1.rgb', W, H, lambda x, y: PALETTE2[index_1(x, y)])

    px = packed_rows(W, H, 4, index_4)
    write('bmp4.bmp', bmp_file(info_header(W, H, 4), quad_palette(PALETTE16), px))
    expect('bmp4.rgb', W, H, lambda x, y: PALETTE16[index_4(x, y)])

    # A short colour table: colours used 20.
    px = packed_rows(W, H, 8, index_8)
    write('bmp8.bmp', bmp_file(info_header(W, H, 8, used=20), quad_palette(PALETTE20), px))
    expect('bmp8.rgb', W, H, lambda x, y: PALETTE20[index_8(x, y)])

    px = rgb_rows(W, H, 24, true_colour)
    write('bmp24.bmp', bmp_file(info_header(W, H, 24, image_size=len(px)), b'', px))
    expect('bmp24.rgb', W, H, true_colour)

    px = rgb_rows(W, H, 32, true_colour)
    write('bmp32.bmp', bmp_file(info_header(W, H, 32), b'', px))
    expect('bmp32.rgb', W, H, true_colour)

    # 32 bits with colour masks after the header, in the order red, green, blue
    # in the top three bytes.
    def masked(x, y):
        r, g, b = true_colour(x, y)
        return u32((r << 24) | (g << 16) | (b << 8))
    px = b''.join(masked(x, y) for y in range(H - 1, -1, -1) for x in range(W))
    masks = u32(0xFF000000) + u32(0x00FF0000) + u32(0x0000FF00)
    write('bmp32_bitfields.bmp', bmp_file(info_header(W, H, 32, compression=3), masks, px))
    expect('bmp32_bitfields.rgb', W, H, true_colour)

    # 16 bits, 5-5-5: colours with 5 significant bits, widened back to 8.
    def five(x, y): return tuple(c >> 3 for c in true_colour(x, y))
    def widened(x, y): return tuple((c * 255 + 15) // 31 for c in five(x, y))
    px = b''
    for y in range(H - 1, -1, -1):
        row = b''
        for x in range(W):
            r, g, b = five(x, y)
            row += u16((r << 10) | (g << 5) | b)
        px += pad(row)
    write('bmp16.bmp', bmp_file(info_header(W, H, 16), b'', px))
    expect('bmp16.rgb', W, H, widened)

    # Rows stored top row first (negative height).
    px = rgb_rows(W, H, 24, true_colour, top_down=True)
    write('bmp24_topdown.bmp', bmp_file(info_header(W, -H, 24), b'', px))
    expect('bmp24_topdown.rgb', W, H, true_colour)

    # The 12-byte core header with 3-byte palette entries.
    core = u32(12) + u16(W) + u16(H) + u16(1) + u16(4)
    px = packed_rows(W, H, 4, index_4)
    write('bmp4_core.bmp', bmp_file(core, triple_palette(PALETTE16), px))
    expect('bmp4_core.rgb', W, H, lambda x, y: PALETTE16[index_4(x, y)])

    # No file header at all: info header, palette and rows from offset 0.
    px = packed_rows(W, H, 8, index_8)
    write('headerless.dib', info_header(W, H, 8, used=20) + quad_palette(PALETTE20) + px)
    expect('headerless.rgb', W, H, lambda x, y: PALETTE20[index_8(x, y)])

    # Run-length compressed: 8-bit RLE, one run per row, end of bitmap.
    rle = b''
    for y in range(H):
        rle += bytes([W, 1, 0, 0])
    rle += bytes([0, 1])
    write('rle8.bmp', bmp_file(info_header(W, H, 8, compression=1, image_size=len(rle), used=20),
                               quad_palette(PALETTE20), rle))


def lzw_encode(indices, min_size):
    """GIF LZW with a growing code width; a clear code when the table is full."""
    clear, end = 1 << min_size, (1 << min_size) + 1
    codes = []

    def reset():
        return {bytes([i]): i for i in range(clear)}, clear + 2, min_size + 1

    table, nxt, size = reset()
    codes.append((clear, size))
    cur = b''
    for i in indices:
        cand = cur + bytes([i])
        if cand in table:
            cur = cand
            continue
        codes.append((table[cur], size))
        if nxt < 4096:
            table[cand] = nxt
            nxt += 1
            if nxt > (1 << size) and size < 12:
                size += 1
        else:
            codes.append((clear, size))
            table, nxt, size = reset()
        cur = bytes([i])
    if cur:
        codes.append((table[cur], size))
    codes.append((end, size))
    acc, n, out = 0, 0, bytearray()
    for code, width in codes:
        acc |= code << n
        n += width
        while n >= 8:
            out.append(acc & 0xFF); acc >>= 8; n -= 8
    if n:
        out.append(acc & 0xFF)
    return bytes(out)


def sub_blocks(data):
    out = b''
    for i in range(0, len(data), 255):
        chunk = data[i:i + 255]
        out += bytes([len(chunk)]) + chunk
    return out + b'\0'


def colour_table(pal, entries):
    pal = list(pal) + [(0, 0, 0)] * (entries - len(pal))
    return b''.join(bytes(c) for c in pal)


def gif_image(w, h, indices, min_size, local=None, interlaced=False, gce=b''):
    flags = 0x40 if interlaced else 0
    table = b''
    if local is not None:
        bits = max(1, (len(local) - 1).bit_length())
        flags |= 0x80 | (bits - 1)
        table = colour_table(local, 1 << bits)
    return gce + b'\x2c' + u16(0) + u16(0) + u16(w) + u16(h) + bytes([flags]) + table \
        + bytes([min_size]) + sub_blocks(lzw_encode(indices, min_size))


def gif_file(sw, sh, global_pal, images):
    flags = 0
    table = b''
    if global_pal is not None:
        bits = max(1, (len(global_pal) - 1).bit_length())
        flags = 0x80 | 0x70 | (bits - 1)
        table = colour_table(global_pal, 1 << bits)
    return b'GIF89a' + u16(sw) + u16(sh) + bytes([flags, 0, 0]) + table + b''.join(images) + b'\x3b'


def gce(transparent=None, delay=10):
    flags = 1 if transparent is not None else 0
    return b'\x21\xf9\x04' + bytes([flags]) + u16(delay) + bytes([transparent or 0]) + b'\0'


def write_gifs():
    pal4 = PALETTE16[:4]
    def idx4(x, y): return (x + 2 * y) % 4
    pixels = [idx4(x, y) for y in range(H) for x in range(W)]
    # A comment extension before the image is stepped over.
    comment = b'\x21\xfe' + sub_blocks(b'made for the decoder tests')
    write('gif_basic.gif', gif_file(W, H, pal4, [comment + gif_image(W, H, pixels, 2)]))
    expect('gif_basic.rgb', W, H, lambda x, y: pal4[idx4(x, y)])

    # Transparent index 1 in a 4-colour table.
    write('gif_transparent.gif',
          gif_file(W, H, pal4, [gif_image(W, H, pixels, 2, gce=gce(transparent=1))]))
    def shown(x, y):
        i = idx4(x, y)
        return (0, 0, 0) if i == 1 else pal4[i]
    expect('gif_transparent.rgb', W, H, shown)

    # Interlaced, 3 x 10: every row a different colour.
    def idx_row(x, y): return (y * 3 + x) % 16
    iw, ih = 3, 10
    order = list(range(0, ih, 8)) + list(range(4, ih, 8)) + list(range(2, ih, 4)) + \
        list(range(1, ih, 2))
    stored = [idx_row(x, y) for y in order for x in range(iw)]
    write('gif_interlaced.gif',
          gif_file(iw, ih, PALETTE16, [gif_image(iw, ih, stored, 4, interlaced=True)]))
    expect('gif_interlaced.rgb', iw, ih, lambda x, y: PALETTE16[idx_row(x, y)])

    # A local table replaces the global one.
    local = PALETTE16[8:12]
    write('gif_local.gif', gif_file(W, H, pal4, [gif_image(W, H, pixels, 2, local=local)]))
    expect('gif_local.rgb', W, H, lambda x, y: local[idx4(x, y)])

    # Two frames: the first is the picture.
    second = [3 - p for p in pixels]
    write('gif_animated.gif',
          gif_file(W, H, pal4, [gif_image(W, H, pixels, 2, gce=gce()),
                                gif_image(W, H, second, 2, gce=gce())]))
    expect('gif_animated.rgb', W, H, lambda x, y: pal4[idx4(x, y)])

    # Enough varied pixels that the code table fills up and is cleared.
    lw, lh = 128, 64
    pal256 = [((i * 7) % 256, (i * 13) % 256, (255 - i) % 256) for i in range(256)]
    def noisy(x, y): return (x * x * 31 + y * 17 + (x ^ y) * 5) % 256
    big = [noisy(x, y) for y in range(lh) for x in range(lw)]
    write('gif_large.gif', gif_file(lw, lh, pal256, [gif_image(lw, lh, big, 8)]))
    expect('gif_large.rgb', lw, lh, lambda x, y: pal256[noisy(x, y)])


def png_file(w, h, colour):
    def chunk(kind, body):
        return struct.pack('>I', len(body)) + kind + body + \
            struct.pack('>I', zlib.crc32(kind + body) & 0xFFFFFFFF)
    raw = b''.join(b'\0' + bytes(c for x in range(w) for c in colour(x, y)) for y in range(h))
    return b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 2, 0, 0, 0)) \
        + chunk(b'IDAT', zlib.compress(raw)) + chunk(b'IEND', b'')


def ico_image(bits, palette, rows, w=W, h=H):
    mask = b''.join(pad(bytes((w + 7) // 8)) for _ in range(h))
    header = info_header(w, 2 * h, bits, image_size=len(rows) + len(mask))
    return header + palette + rows + mask


def ico_file(images):
    """images: list of (directory colour count, bits, image bytes)."""
    out = u16(0) + u16(1) + u16(len(images))
    offset = 6 + 16 * len(images)
    body = b''
    for count, bits, data in images:
        out += bytes([W, H, count, 0]) + u16(1) + u16(bits) + u32(len(data)) + u32(offset + len(body))
        body += data
    return out + body


def write_icos():
    img1 = ico_image(1, quad_palette(PALETTE2), packed_rows(W, H, 1, index_1))
    write('ico1.ico', ico_file([(2, 1, img1)]))
    expect('ico1.rgb', W, H, lambda x, y: PALETTE2[index_1(x, y)])

    img4 = ico_image(4, quad_palette(PALETTE16), packed_rows(W, H, 4, index_4))
    write('ico4.ico', ico_file([(16, 4, img4)]))
    expect('ico4.rgb', W, H, lambda x, y: PALETTE16[index_4(x, y)])

    pal256 = PALETTE20 + [(0, 0, 0)] * 236
    img8 = ico_image(8, quad_palette(pal256), packed_rows(W, H, 8, index_8))
    write('ico8.ico', ico_file([(0, 8, img8)]))
    expect('ico8.rgb', W, H, lambda x, y: PALETTE20[index_8(x, y)])

    # Colour count 0 in the directory, as every true-colour icon has it.
    img24 = ico_image(24, b'', rgb_rows(W, H, 24, true_colour))
    write('ico24.ico', ico_file([(0, 24, img24)]))
    expect('ico24.rgb', W, H, true_colour)

    img32 = ico_image(32, b'', rgb_rows(W, H, 32, true_colour))
    write('ico32.ico', ico_file([(0, 32, img32)]))
    expect('ico32.rgb', W, H, true_colour)

    write('ico_png.ico', ico_file([(0, 32, png_file(W, H, true_colour))]))
    expect('ico_png.rgb', W, H, true_colour)

    # Two images: the first one is read.
    write('ico_two.ico', ico_file([(16, 4, img4), (0, 24, img24)]))
    expect('ico_two.rgb', W, H, lambda x, y: PALETTE16[index_4(x, y)])


write_bmps()
write_gifs()
write_icos()
