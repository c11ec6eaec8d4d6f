#!/usr/bin/env python3
"""Writes the byte fixtures of the document tests. Each is built here field by
field, independently of the program, so the tests compare the program against
the file format rather than against itself. Run from this folder."""
import struct

def u16(v): return struct.pack('<H', v)
def u32(v): return struct.pack('<I', v)
def i32(v): return struct.pack('<i', v)
def dt(ole, status=0): return i32(status) + struct.pack('<d', ole)

def s(b):
    if isinstance(b, str):
        b = b.encode('cp1251')
    n = len(b)
    if n < 255: return bytes([n]) + b
    if n < 0xFFFE: return b'\xff' + u16(n) + b
    return b'\xff' + u16(0xFFFF) + u32(n) + b

def s16(text):
    units = text.encode('utf-16-le')
    n = len(units) // 2
    if n < 255: length = bytes([n])
    elif n < 0xFFFE: length = b'\xff' + u16(n)
    else: length = b'\xff' + u16(0xFFFF) + u32(n)
    return b'\xff' + u16(0xFFFE) + length + units

def new_class(name, schema): return u16(0xFFFF) + u16(schema) + u16(len(name)) + name.encode()

TAIL = s('%m/%d/%Y') + u16(3) + s('string1') + s('string2') + s('string3') + dt(0.0)

def alarm_body(schema, ole, text, daily=0, timer=0, state=1, sound='', minutes=0, program='',
               after=0, weekdays=0x7F, show=60, osd=1, notifier='', wallpaper='', sticker=''):
    b = dt(ole) + i32(timer) + i32(daily) + i32(state) + s(text) + s(sound) + i32(minutes)
    b += s(program) + i32(after) + i32(weekdays)
    if schema >= 10: b += i32(show)
    if schema >= 11: b += i32(osd) + s(notifier) + s(wallpaper) + s(sticker)
    return b

def day_body(schema, text, ole, weekday=0, interval=1, repeat=0, typ=0, block=0, sticker='', wallpaper=''):
    b = s(text) + dt(ole) + i32(weekday) + i32(interval) + i32(repeat) + i32(typ)
    if schema >= 12: b += bytes([block]) + s(sticker) + s(wallpaper)
    return b

files = {}
files['empty.alr'] = u16(0) + u16(0) + TAIL

# Class numbering: CAlarmLine 1, reminder 2, reminder 3 (tag 0x8001), CDayInfo 4, note 5.
files['numbering.alr'] = (u16(2) + new_class('CAlarmLine', 12)
    + alarm_body(12, 45000.5, 'first', notifier='Blue', wallpaper='/tmp/a.jpg', sticker='Note')
    + u16(0x8001) + alarm_body(12, 45001.25, 'second', daily=1, weekdays=0x3E, show=30, after=4)
    + u16(1) + new_class('CDayInfo', 12)
    + day_body(12, 'birthday', 45000.0, repeat=0, typ=1, block=1, sticker='S', wallpaper='/w.bmp')
    + TAIL)

files['schema9.alr'] = (u16(1) + new_class('CAlarmLine', 9)
    + alarm_body(9, 45000.5, 'old reminder', sound='ring.mp3', program='calc')
    + u16(0) + TAIL)

files['schema11_days.alr'] = (u16(0) + u16(2) + new_class('CDayInfo', 11)
    + day_body(11, 'old note', 45000.0, repeat=4, typ=5)
    + u16(0x8001) + day_body(11, 'weekly', 45002.0, weekday=3, repeat=2)
    + TAIL)

files['utf16.alr'] = (u16(1) + new_class('CAlarmLine', 12)
    + dt(45000.5) + i32(0) + i32(0) + i32(1) + s16('Tee \u4e2d\u6587 \U0001F600 done')
    + s('') + i32(0) + s('') + i32(0) + i32(0x7F) + i32(60) + i32(1) + s('') + s('') + s('')
    + u16(0) + TAIL)

files['cp1251.alr'] = (u16(1) + new_class('CAlarmLine', 12)
    + alarm_body(12, 45000.5, '\u041f\u0440\u0438\u0432\u0435\u0442') + u16(0) + TAIL)

# A reference back to an object already read (the second element names object 2).
files['backref.alr'] = (u16(2) + new_class('CAlarmLine', 12)
    + alarm_body(12, 45000.5, 'shared') + u16(2) + u16(0) + TAIL)

# A null element between two reminders.
files['null_element.alr'] = (u16(3) + new_class('CAlarmLine', 12)
    + alarm_body(12, 45000.5, 'one') + u16(0) + u16(0x8001) + alarm_body(12, 45000.75, 'two')
    + u16(0) + TAIL)

# Damaged files.
files['bad_classname.alr'] = u16(1) + new_class('CAlarmLinf', 12) + alarm_body(12, 1.0, 'x') + u16(0) + TAIL
files['bad_longname.alr'] = u16(1) + new_class('C' * 64, 12) + alarm_body(12, 1.0, 'x') + u16(0) + TAIL
files['bad_wrongclass.alr'] = u16(0) + u16(1) + new_class('CAlarmLine', 12) + alarm_body(12, 1.0, 'x') + TAIL
files['bad_string.alr'] = u16(1) + new_class('CAlarmLine', 12) + dt(1.0) + i32(0) * 3 + b'\xff' + u16(500) + b'short'
files['bad_unicode_length.alr'] = u16(1) + new_class('CAlarmLine', 12) + dt(1.0) + i32(0) * 3 + b'\xff' + u16(0xFFFE) + b'\xff' + u16(0xFFFE) + b'xx'
# Tag 0x8000 names class number 0, which is the null reference.
files['bad_classzero.alr'] = u16(1) + u16(0x8000) + alarm_body(12, 1.0, 'x') + u16(0) + TAIL
files['bad_classref.alr'] = u16(1) + u16(0x8005) + alarm_body(12, 1.0, 'x') + u16(0) + TAIL

for name, data in files.items():
    with open(name, 'wb') as f:
        f.write(data)
print(len(files), 'fixtures;', 'empty.alr is', len(files['empty.alr']), 'bytes')
