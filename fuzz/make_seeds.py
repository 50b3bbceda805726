#!/usr/bin/env python3
"""Writes the seed corpora of the fuzz targets (fuzz/corpus/<target>/seed-*).

The file seeds are assembled byte by byte from the stream layout, not by the
writer under test: every stream and file version, every event class version,
a no-string length, and a few damaged files. Findings are kept beside the
seeds as crash-*, timeout-* or finding-* files and never rewritten here.
"""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
NEVER_1990 = 2808604800
UNTIL_1999 = 3092644800
NOON_2026 = 3974529600


def word(w):
    return struct.pack("<I", w & 0xFFFFFFFF)


def string(text, short=False):
    data = text.encode("latin-1")
    return (bytes([len(data)]) if short else word(len(data))) + data


def event_data(version, desc="Backup", command="backup.exe /all", keys="+abc{tab 2}~",
               frequency=2, action=0):
    strings = [desc, command, "C:\\work", keys, "tempra.log", "Hello"]
    data = b"".join(string(s) for s in strings)
    # logToFile .. sendKeys (11 words), keysDelay, frequency, action, runStyle
    data += b"".join(word(w) for w in [1, 1, 0, 0, 1, 1, 0, 0, 0, 0, 1])
    data += word(500) + word(frequency) + word(action) + word(1)
    data += word(NEVER_1990) + word(NEVER_1990) + word(NOON_2026)
    if version >= 2:
        data += word(0) + word(90) + word(1) + word(UNTIL_1999)
    if version >= 3:
        data += word(1)
    return data


def record(version, **fields):
    return b"[" + string("Event") + word(version) + event_data(version, **fields) + b"]"


def schedule(records, file_version=103, stream_version=257, count=None):
    count = len(records) if count is None else count
    return (b":" + word(stream_version) + word(file_version) + word(count)
            + b"".join(records))


def schedule_seeds():
    frequencies = [(f, 0) for f in range(9)]
    actions = [(2, a) for a in range(8)]
    current = [record(3, frequency=f, action=a) for f, a in frequencies + actions]
    intact = schedule(current)
    seeds = {
        "empty": schedule([]),
        "current": intact,
        "file-version-102": schedule(current[:3], file_version=102),
        "class-versions-1-2-3": schedule([record(1), record(2), record(3)]),
        "class-version-9": schedule([b"[" + string("Event") + word(9) + b"]"]),
        # Stream versions below 257: one-byte lengths, no class-version word,
        # so no event data is read (class version 0).
        "old-stream": schedule([b"[" + string("Event", True) + b"]"] * 2, stream_version=256),
        "no-string-length": schedule([record(3).replace(string("Hello"), word(0xFFFFFFFF))]),
        "unknown-class": schedule([b"[" + string("Alarm") + word(3) + event_data(3) + b"]"]),
        "truncated": intact[: len(intact) // 2],
        "count-too-high": schedule(current[:2], count=5),
        "data-after-last": intact + b"]",
        "long-length": schedule([b"[" + string("Event") + word(3) + word(0x7FFFFFF0) + b"x"]),
        "no-header": word(103) + word(0),
    }
    return seeds


def desktop(window=(305, 132, 314, 245), interval=10, flags=1, event=None):
    font = b"".join(word(w) for w in [0xFFFFFFF5, 0, 0, 0, 400]) + bytes([0, 0, 0, 1, 0, 0, 0, 0])
    font += string("MS Sans Serif")
    data = b":" + word(257) + word(104)
    data += b"".join(word(w) for w in window) + word(flags) + word(2) + font
    data += word(flags) + word(flags) + word(1) + word(0) + word(0) + word(flags)
    data += word(interval) + word(flags) + word(flags) + word(flags)
    data += string("C:\\a.skd") + string("b.skd") + string("") + string("")
    data += word(0) + string("notepad.exe") + string("notepad.exe")
    return data + (record(3) if event is None else event)


def desktop_seeds():
    full = desktop()
    return {
        "default": full,
        "bar-left-flags-2": desktop(window=(0xFFFFFF00, 10, 800, 600), interval=99, flags=2),
        "event-version-1": desktop(event=record(1)),
        "tag-103": full.replace(word(104), word(103), 1),
        "cut-short": full[:-40],
        "no-string-editor": full.replace(string("notepad.exe"), word(0xFFFFFFFF), 1),
    }


TEXT_SEEDS = {
    "string_to_date": ["12/12/26", "1-5-1999", "02/29/2000", "2/29/1900", "13/1/96", "1/1/00",
                       "12/31/37", "1/1/38", "7/4/1776", "99999999/1/1", "1/5/1"],
    "string_to_time": ["9:05", "12:00 am", "11:59:59 pm", "0:00:00", "23:59", "12:30 PM",
                       "25:00", "9:75", "4294967295:1", "1:2:3 xm"],
    "date_parse": ["7/4/96", "4 July 96", "July 4 1996", "Dec 12, 2026", "12-12-26",
                   "february 29 2001", "1 jan 0", "  3  mar  2037 ", "Sept 1 40", "99 99 99",
                   "4294967295/1/1"],
    "date_roundtrip": [b"\0\0\0\0", b"\xff\xff\xff\xff", b"\x10\x27\0\0", b"\x6d\x01\0\0"],
    "keystrings": ["+abc{tab 2}~", "^{F1}%{down 3}", "((a)b)c", "{date}{time}{day 1}{month 12}",
                   "{year 100}{hour 25}{minute 61}{second 3600}", "{delay 500}", "{tab 2147483647}",
                   "{delay 2147483647}", "{{}{}}{+}{^}{%}{~}{(}{)}", "abc{tab", "(ab", "a)b",
                   "+{abc", "{F0}{F10}{F24}", "@\\", "{date 2147483647}", "{hour 4294967295}"],
}


def write(target, name, data):
    folder = os.path.join(HERE, "corpus", target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "seed-" + name), "wb") as f:
        f.write(data if isinstance(data, bytes) else data.encode("latin-1"))


def main():
    for name, data in schedule_seeds().items():
        write("schedule_reader", name, data)
        write("schedule_roundtrip", name, data)
    for name, data in desktop_seeds().items():
        write("desktop_reader", name, data)
    for target, seeds in TEXT_SEEDS.items():
        for i, data in enumerate(seeds):
            write(target, "%02d" % i, data)


if __name__ == "__main__":
    main()
