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
CHRISTMAS_2040 = 4417488000  # past the last second a word holds (6 February 2037)
LAST_SECOND = 255579796799  # the end of 9999 on every clock


def word(w):
    return struct.pack("<I", w & 0xFFFFFFFF)


def string(text, short=False):
    data = text.encode("latin-1")
    return (bytes([len(data)]) if short else word(len(data))) + data


def wide(w):
    return struct.pack("<Q", w)


def event_data(version, desc="Backup", command="backup.exe /all", keys="+abc{tab 2}~",
               frequency=2, action=0, next_time=NOON_2026, until=UNTIL_1999):
    # Class version 4 holds each time in eight bytes, the low word first.
    time = wide if version >= 4 else word
    strings = [desc, command, "C:\\work", keys, "tempra.log", "Hello"]
    data = b"".join(string(s) for s in strings)
    # logToFile .. sendKeys (11 words), keysDelay, frequency, action, runStyle
    data += b"".join(word(w) for w in [1, 1, 0, 0, 1, 1, 0, 0, 0, 0, 1])
    data += word(500) + word(frequency) + word(action) + word(1)
    data += time(NEVER_1990) + time(NEVER_1990) + time(next_time)
    if version >= 2:
        data += word(0) + word(90) + word(1) + time(until)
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
        # A time past 2037 makes the record wide and the file version 104.
        "wide-record": schedule([record(3), record(4, next_time=CHRISTMAS_2040),
                                 record(4, until=LAST_SECOND)], file_version=104),
        "wide-near-times": schedule([record(4)]),
        "wide-past-9999": schedule([record(4, until=LAST_SECOND + 1)], file_version=104),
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
        "tag-105-wide": desktop(event=record(4, until=CHRISTMAS_2040)).replace(
            word(104), word(105), 1),
    }


TEXT_SEEDS = {
    "string_to_date": ["12/12/26", "1-5-1999", "02/29/2000", "2/29/1900", "13/1/96", "1/1/00",
                       "12/31/37", "1/1/38", "7/4/1776", "99999999/1/1", "1/5/1",
                       "12/25/2040", "2/29/2100", "12/31/9999"],
    "string_to_time": ["9:05", "12:00 am", "11:59:59 pm", "0:00:00", "23:59", "12:30 PM",
                       "25:00", "9:75", "4294967295:1", "1:2:3 xm"],
    "date_parse": ["7/4/96", "4 July 96", "July 4 1996", "Dec 12, 2026", "12-12-26",
                   "february 29 2001", "1 jan 0", "  3  mar  2037 ", "Sept 1 40", "99 99 99",
                   "4294967295/1/1", "Jan 15 2038", "1/15/38"],
    # A day of 1901 to 9999 (four bytes), then the two-digit year setting (a byte).
    "date_roundtrip": [b"\0\0\0\0", b"\xff\xff\xff\xff", b"\x10\x27\0\0", b"\x6d\x01\0\0",
                       b"\x22\xc0\0\0\x01", b"\x22\xc0\0\0\x32", b"\xf2\x22\x2d\0\xff"],
    "keystrings": ["+abc{tab 2}~", "^{F1}%{down 3}", "((a)b)c", "{date}{time}{day 1}{month 12}",
                   "{year 100}{hour 25}{minute 61}{second 3600}", "{delay 500}", "{tab 2147483647}",
                   "{delay 2147483647}", "{{}{}}{+}{^}{%}{~}{(}{)}", "abc{tab", "(ab", "a)b",
                   "+{abc", "{F0}{F10}{F24}", "@\\", "{date 2147483647}", "{hour 4294967295}"],
}


def alarm_seeds():
    """alarm.ini texts: every repeat kind, the defaults, gaps, damaged numbers."""
    def alarm(n, name, time, flag=None, day_flag=None, icon_file=None, icon=None):
        lines = ["Event%d=%s" % (n, name), "Time%d=%s" % (n, time)]
        if icon_file is not None:
            lines.append("IconFile%d=%s" % (n, icon_file))
        if icon is not None:
            lines.append("IconNumber%d=%s" % (n, icon))
        if flag is not None:
            lines.append("Flag%d=%s" % (n, flag))
        if day_flag is not None:
            lines.append("DayFlag%d=%s" % (n, day_flag))
        return lines

    def ini(count, alarms, subjects=(), bom=False):
        lines = ["[Events]", "Number=%s" % count]
        for a in alarms:
            lines += a
        for n, subject in subjects:
            lines += ["", "[Event%d]" % n] + subject
        return ("\ufeff" if bom else "") + "\r\n".join(lines) + "\r\n"

    past, future = 1796990400 - 86400 * 400, 1797076800 + 3600
    kinds = [alarm(1, "Daily", past, 255, -1), alarm(2, "Weekly", past, 0x100 | 0x22),
             alarm(3, "Monthly 31st", past, 512, 1 << 30), alarm(4, "Yearly", past, 1024),
             alarm(5, "Once", past, 2048), alarm(6, "Later", future, 2048, icon=12),
             alarm(7, "Leap day", 951811200, 1024), alarm(8, "Icon file", future, 255,
                                                           icon_file="C:\\icons.dll", icon=-1)]
    return {
        "kinds": ini(8, kinds, [(1, ["Wake up", "and shine"]), (3, ["=[not a header]"])]),
        "defaults": ini(1, [["Event1=Only a name"]]),
        "gap-and-empty-name": ini(3, [alarm(1, "One", future), alarm(2, "", future),
                                      alarm(4, "Four", past)]),
        "number-too-high": ini(999999, [alarm(2, "Two", past, 255)]),
        "number-negative": ini(-1, [alarm(1, "One", past)]),
        "numbers-damaged": ini(" +2x", [alarm(1, "One", "12abc", "-1", " 4294967295"),
                                        alarm(2, "Two", "99999999999999999999", "0x800", "")]),
        "never-matches": ini(3, [alarm(1, "No weekday", past, 0x100),
                                 alarm(2, "No day", past, 512, 0), alarm(3, "No kind", past, 0)]),
        "quotes-and-blanks": ini(2, [alarm(1, "  \"quoted\"  ", past, 255),
                                     alarm(2, "'single'", future)],
                                 [(1, ["  indented", "; comment-like", "[x]"])]),
        "sections-twice": ini(1, [alarm(1, "One", past)], [(1, ["first"]), (1, ["second"])]),
        "utf8-mark": ini(1, [alarm(1, "One", future)], bom=True),
        "long-subject": ini(1, [alarm(1, "One", past)], [(1, ["x" * 200, "y" * 200, "z" * 200])]),
        "bare": "Number=1\nEvent1=x\n[events]\nnumber=1\nevent1=lower case\ntime1=0\n",
    }


# calico: a first byte (day, and 0x80 for a double-byte code page), then the format.
USER_FORMAT_SEEDS = [b"\x15dddd D MMMM, yyyy", b"\x00D'D'DD", b"\x0a" + b"D" * 34,
                     b"\x02'it''s' D", b"\x96\x81\x44 \x82\x27 D", b"\x80D\x81",
                     b"\x16yy yyy MMM d\0D", b"\x9e\xe0\x5c'D'\x9f",
                     b"\x0cMMMM D', 'yyyy", b"\x00D''D'''s' D'"]

# The date and time edits: a first byte (0 date, 1 time; 2 to start from the
# value's text), then keystrokes (see date_time_edit.cpp).
DATE_TIME_EDIT_SEEDS = [b"\x0012/31/96", b"\x001231/96", b"\x00" + b"2/29/97",
                        b"\x02+++\x02\x03-", b"\x02\x10\x00\x09\x167/4/96",
                        b"\x019:30:15Pm", b"\x011230 a", b"\x0313:00 p\x08\x08pm",
                        b"\x02\x08\x08\x087\x7f/", b"\x03\x01\x02\x03+-",
                        b"\x00\x16\x0812/31/37+", b"\x003/1/2045", b"\x0012/1/37\x03\x03+",
                        b"\x0012/31/9999+\x03"]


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
    for name, text in alarm_seeds().items():
        write("alarm_settings", name, text.encode("utf-8"))
    for target, seeds in (("user_format", USER_FORMAT_SEEDS),
                          ("date_time_edit", DATE_TIME_EDIT_SEEDS)):
        for i, data in enumerate(seeds):
            write(target, "%02d" % i, data)


if __name__ == "__main__":
    main()
