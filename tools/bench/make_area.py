#!/usr/bin/env python3
"""Writes a large echomail area for timing orvex: JAM, Squish or a *.MSG directory.

    make_area.py KIND OUT MESSAGES [--seed N] [--days N] [--weeks N] [--ctl FILE]
                 [--plan FILE]

KIND is jam, squish or msg; OUT is the base name (jam, squish) or the directory (msg).
About a tenth of the messages are the robot's postings, each cut into sections "[x/y]"
and covering --days days of every channel (1 by default: a section is then about as long
as an ordinary message, so the robot's texts are about a tenth of the texts; 7 gives
weekly postings whose texts are four tenths); the rest is ordinary echomail of realistic
sizes (kludges, quotes, tear line, origin, SEEN-BY). The area is written straight from
the on-disk layouts, so a few hundred thousand messages take seconds, not the hours a
tosser would need. --weeks N makes the postings cover the same N postings' days again and
again (a robot that posts its schedule more than once: the store then holds 8 * N * days
names, and most blocks find their file written). With --ctl a control file for the area is
written too (code page 866, CR LF). With --plan the bytes that a run must read are listed
in FILE, one "PATH OFFSET LENGTH" a line in the order of the area: the files of headers and
indexes whole, of the texts those that a run reads (the robot's, less the repeated
sections); the benchmark's lower-bound program reads them. A summary goes to standard error.
"""
import argparse
import datetime
import os
import random
import struct
import sys

ROBOT = "ZeveDav"
SUBJECT = "Программа ТВ"
CHANNELS = [("ort", "ПЕРВЫЙ КАНАЛ", "Первый"), ("rtr", "РОССИЯ", "Россия"),
            ("ntv", "НТВ", "НТВ"), ("stc", "СТС", "СТС"), ("ren", "РЕН ТВ", "РЕН ТВ"),
            ("tnt", "ТНТ", "ТНТ"), ("cul", "КУЛЬТУРА", "Культура"), ("tvc", "ТВ ЦЕНТР", "ТВЦ")]
WEEKDAYS = ["ПОНЕДЕЛЬНИК", "ВТОРНИК", "СРЕДА", "ЧЕТВЕРГ", "ПЯТНИЦА", "СУББОТА", "ВОСКРЕСЕНЬЕ"]
MONTHS = ["ЯНВАРЯ", "ФЕВРАЛЯ", "МАРТА", "АПРЕЛЯ", "МАЯ", "ИЮНЯ", "ИЮЛЯ", "АВГУСТА",
          "СЕНТЯБРЯ", "ОКТЯБРЯ", "НОЯБРЯ", "ДЕКАБРЯ"]
SHOWS = ["Новости", "Доброе утро", "Время", "Художественный фильм", "Сериал", "Футбол",
         "Документальный фильм", "Ток-шоу", "Погода", "Мультфильмы", "Концерт",
         "Вечерние новости", "Ночной эфир", "Спортивная программа", "Играй, гармонь",
         "Что? Где? Когда?", "Клуб путешественников", "Поле чудес", "Жди меня"]
WORDS = ("привет всем кто читает эту конференцию вопрос по настройке тоссера у меня "
         "опять пропала почта с узла после обновления версии поллинг идёт но пакеты не "
         "приходят подскажите что делать может кто сталкивался точно так же было и у "
         "меня надо смотреть логи мейлера и конфиг линка а вообще давно пора перейти на "
         "jam базы вместо squish там меньше проблем с индексами the node list was not "
         "updated this week binkd ftn fido point boss echo area netmail").split()
NAMES = ["Ivan Petrov", "Sergey Ivanov", "Alexey Smirnov", "Dmitry Kozlov", "Pavel Orlov",
         "Andrey Volkov", "Mikhail Sokolov", "Oleg Popov", "Vladimir Lebedev", "Yuri Novikov"]
TOPICS = ["Настройка тоссера", "Пропала почта", "Нодлист", "binkd и NAT", "Ищу поинта",
          "Старые модемы", "Squish против JAM", "Обновление", "Флейм", "Вопрос"]
FIDO_MONTHS = ["Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov",
               "Dec"]


def cp866(text):
    return text.encode("cp866")


class Message:
    __slots__ = ("sender", "to", "subject", "written", "kludges", "body")

    def __init__(self, sender, to, subject, written, kludges, body):
        self.sender, self.to, self.subject = sender, to, subject
        self.written, self.kludges, self.body = written, kludges, body


def line_pool(rng):
    """Lines of ordinary messages, made once: choosing among them keeps the generator fast."""
    words = lambda low, high: " ".join(rng.choice(WORDS) for _ in range(rng.randint(low, high)))
    quotes = [cp866(" IP> " + words(5, 11)) for _ in range(500)]
    plain = [cp866(words(6, 12)) for _ in range(3000)]
    return quotes, plain


def ordinary_text(rng, pool, size):
    quotes, plain = pool
    lines, total = [], 0
    if rng.random() < 0.5:
        lines = rng.choices(quotes, k=rng.randint(2, 6)) + [b""]
        total = sum(len(line) + 1 for line in lines)
    while total < size:
        line = rng.choice(plain)
        lines.append(line)
        total += len(line) + 1
    lines += [b"", b"--- GoldED+/LNX 1.1.5",
              cp866(" * Origin: Где-то в сети (2:5020/%d)" % rng.randint(1, 9999))]
    return b"\r".join(lines) + b"\r"


def schedule_blocks(first_day, days, rng):
    """Day blocks for every channel over `days` days, as the robot writes them."""
    blocks = []
    for channel in CHANNELS:
        for offset in range(days):
            day = first_day + datetime.timedelta(days=offset)
            lines = ["%s %d %s %s" % (WEEKDAYS[day.weekday()], day.day, MONTHS[day.month - 1],
                                      channel[1]), "-" * 32]
            minutes = 6 * 60
            while minutes < 24 * 60 + 60:
                hour, minute = divmod(minutes % (24 * 60), 60)
                lines.append("%02d.%02d %s" % (hour, minute, rng.choice(SHOWS)))
                minutes += rng.choice((15, 30, 45, 60, 90, 120))
            lines.append("=====")
            blocks.append(lines)
    return blocks


def robot_posting(rng, week_start, days, sections):
    blocks = schedule_blocks(week_start, days, rng)
    per = (len(blocks) + sections - 1) // sections
    written = datetime.datetime.combine(week_start - datetime.timedelta(days=3),
                                        datetime.time(12, rng.randint(0, 59), 0))
    messages = []
    for x in range(sections):
        lines = ["Служба рассылки программы телепередач"] if x == 0 else []
        for block in blocks[x * per:(x + 1) * per]:
            lines += block
        lines += ["--- robot 1.0", " * Origin: Рассылка программы (2:5020/9999)"]
        subject = "[%d/%d] %s" % (x + 1, sections, SUBJECT)
        messages.append(Message(ROBOT, "All", subject, written, [],
                                cp866("\r".join(lines) + "\r")))
    return messages


def generate(count, seed, days, weeks):
    """The messages in area order: robot sections scattered among ordinary echomail."""
    rng = random.Random(seed)
    pool = line_pool(rng)
    start = datetime.date(2024, 1, 1)
    ordinary_written = datetime.datetime(2024, 1, 1, 8, 0, 0)
    robot_share = 0.1
    messages, week = [], 0
    pending = []
    while len(messages) < count:
        if not pending and rng.random() < robot_share / 4:
            sections = rng.randint(3, 5)
            week_start = start + datetime.timedelta(days=(week % weeks if weeks else week) * days)
            week += 1
            pending = robot_posting(rng, week_start, days, sections)
            rng.shuffle(pending)  # sections arrive in any order
        if pending and rng.random() < 0.5:
            messages.append(pending.pop())
            continue
        ordinary_written += datetime.timedelta(seconds=rng.randint(30, 900))
        size = min(int(rng.lognormvariate(6.5, 0.6)), 16000)
        sender = rng.choice(NAMES)
        subject = ("Re: " if rng.random() < 0.6 else "") + rng.choice(TOPICS)
        kludges = ["MSGID: 2:5020/%d %08x" % (rng.randint(1, 9999), rng.getrandbits(32)),
                   "CHRS: CP866 2"]
        messages.append(Message(sender, "All", subject, ordinary_written, kludges,
                                ordinary_text(rng, pool, size)))
    return messages[:count]


def texts_read(messages):
    """The robot's messages whose text a run reads, as the scan picks them under the control
    file's MULTIPLE mask: the first of each section of a posting (subject and written time);
    a repeated section or one beyond the posting's count is passed over unread."""
    postings, read = {}, set()
    for i, message in enumerate(messages):
        if message.sender != ROBOT:
            continue
        numbers, _, key = message.subject.partition(" ")
        x, y = (int(n) for n in numbers.strip("[]").split("/"))
        count, sections = postings.setdefault((key, message.written), (y, set()))
        if y > count or x > count or x in sections:
            continue
        sections.add(x)
        read.add(i)
    return read


def unix_time(when):
    return int(when.replace(tzinfo=datetime.timezone.utc).timestamp())


def dos_stamp(when):
    date = ((when.year - 1980) << 9) | (when.month << 5) | when.day
    time = (when.hour << 11) | (when.minute << 5) | (when.second // 2)
    return date, time


def fido_date(when):
    return "%02d %s %02d  %02d:%02d:%02d" % (when.day, FIDO_MONTHS[when.month - 1],
                                             when.year % 100, when.hour, when.minute,
                                             when.second)


def write_jam(base, messages, plan):
    texts, read = [], texts_read(messages)
    with open(base + ".jhr", "wb") as jhr, open(base + ".jdx", "wb") as jdx, \
            open(base + ".jdt", "wb") as jdt:
        created = unix_time(datetime.datetime(2024, 1, 1))
        jhr.write(b"JAM\0" + struct.pack("<IIIII", created, len(messages), len(messages),
                                          0xffffffff, 1) + bytes(1024 - 24))
        header_at, text_at = 1024, 0
        for number, message in enumerate(messages, start=1):
            fields = b""
            for kind, value in ((2, cp866(message.sender)), (3, cp866(message.to)),
                                (6, cp866(message.subject))):
                fields += struct.pack("<HHI", kind, 0, len(value)) + value
            for kludge in message.kludges:
                name, _, value = kludge.partition(": ")
                kind = 4 if name == "MSGID" else 2000
                value = cp866(value if kind == 4 else kludge)
                fields += struct.pack("<HHI", kind, 0, len(value)) + value
            written = unix_time(message.written)
            header = (b"JAM\0" + struct.pack("<HHIIIIIIII", 1, 0, len(fields), 0, 0, 0, 0, 0,
                                             0, written) +
                      struct.pack("<IIIIIIIII", written + 60, written + 60, number, 0, 0,
                                  text_at, len(message.body), 0xffffffff, 0))
            jhr.write(header + fields)
            jdx.write(struct.pack("<II", 0xffffffff, header_at))
            jdt.write(message.body)
            if number - 1 in read:
                texts.append((base + ".jdt", text_at, len(message.body)))
            header_at += len(header) + len(fields)
            text_at += len(message.body)
    open(base + ".jlr", "wb").close()
    plan += [whole(base + ".jhr"), whole(base + ".jdx")] + texts


def whole(path):
    return (path, 0, os.path.getsize(path))


def write_squish(base, messages, plan):
    frame_id, frame_header, message_header = 0xafae4453, 28, 238
    with open(base + ".sqd", "wb") as sqd, open(base + ".sqi", "wb") as sqi:
        offsets, at = [], 256
        bodies = []
        for message in messages:
            control = b"".join(b"\x01" + cp866(k) for k in message.kludges) + b"\0"
            text = message.body + b"SEEN-BY: 5020/1 9999\r\x01PATH: 5020/1\r"
            bodies.append((control, text))
            offsets.append(at)
            at += frame_header + message_header + len(control) + len(text)
        end = at
        count = len(messages)
        base_header = struct.pack("<HHIIIII", 256, 0, count, count, 0, 0, count + 1)
        base_header += bytes(80)  # base name
        base_header += struct.pack("<IIIIIIHH", offsets[0] if offsets else 0,
                                   offsets[-1] if offsets else 0, 0, 0, end, 0, 0,
                                   frame_header)
        sqd.write(base_header + bytes(256 - len(base_header)))
        for number, (message, (control, text)) in enumerate(zip(messages, bodies), start=1):
            length = message_header + len(control) + len(text)
            next_frame = offsets[number] if number < len(offsets) else 0
            prev_frame = offsets[number - 2] if number > 1 else 0
            sqd.write(struct.pack("<IIIIIIHH", frame_id, next_frame, prev_frame, length, length,
                                  len(control), 0, 0))
            date, time = dos_stamp(message.written)
            xmsg = struct.pack("<I", 0)
            xmsg += cp866(message.sender)[:35].ljust(36, b"\0")
            xmsg += cp866(message.to)[:35].ljust(36, b"\0")
            xmsg += cp866(message.subject)[:71].ljust(72, b"\0")
            xmsg += struct.pack("<HHHH", 2, 5020, 1, 0) + struct.pack("<HHHH", 2, 5020, 0, 0)
            xmsg += struct.pack("<HHHHhI", date, time, date, time, 0, 0)
            xmsg += bytes(9 * 4) + struct.pack("<I", number)
            xmsg += cp866(fido_date(message.written)).ljust(20, b"\0")
            assert len(xmsg) == message_header
            sqd.write(xmsg + control + text)
            sqi.write(struct.pack("<III", offsets[number - 1], number, 0))
    # Headers and texts share the data file, which is read from end to end.
    plan += [whole(base + ".sqi"), whole(base + ".sqd")]


def write_msg(directory, messages, plan):
    read = texts_read(messages)
    os.makedirs(directory, exist_ok=True)
    for number, message in enumerate(messages, start=1):
        header = cp866(message.sender)[:35].ljust(36, b"\0")
        header += cp866(message.to)[:35].ljust(36, b"\0")
        header += cp866(message.subject)[:71].ljust(72, b"\0")
        header += cp866(fido_date(message.written)).ljust(20, b"\0")
        header += struct.pack("<HHHHHH", 0, 0, 1, 0, 5020, 5020) + bytes(8)
        header += struct.pack("<HHH", 0, 0x100, 0)
        assert len(header) == 190
        kludges = b"".join(b"\x01" + cp866(k) + b"\r" for k in message.kludges)
        path = os.path.join(directory, "%d.msg" % number)
        with open(path, "wb") as out:
            out.write(header + b"AREA:TVGUIDE\r" + kludges + message.body +
                      b"SEEN-BY: 5020/1 9999\r\x01PATH: 5020/1\r\0")
        plan.append(whole(path) if number - 1 in read else (path, 0, len(header)))


def write_ctl(path, kind, area):
    lines = ["; generated for the benchmark", 'BASE "%s:%s"' % (kind, area), 'TARGET "store"']
    lines += ['CHANNEL + "%s" "%s" "%s" +' % channel for channel in CHANNELS]
    lines += ['VALID "%s*"' % SUBJECT[:9], 'MULTIPLE "%s*"' % SUBJECT[:9]]
    with open(path, "wb") as out:
        out.write(cp866("\r\n".join(lines) + "\r\n"))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("kind", choices=["jam", "squish", "msg"])
    parser.add_argument("out")
    parser.add_argument("messages", type=int)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--days", type=int, default=1, help="days of schedule per posting")
    parser.add_argument("--weeks", type=int, default=0,
                        help="postings after which the days repeat (0: never)")
    parser.add_argument("--ctl", help="also write a control file naming the area")
    parser.add_argument("--plan", help="also list the bytes a run reads")
    args = parser.parse_args()
    messages = generate(args.messages, args.seed, args.days, args.weeks)
    out = os.path.abspath(args.out)
    plan = []
    {"jam": write_jam, "squish": write_squish, "msg": write_msg}[args.kind](out, messages, plan)
    if args.ctl:
        write_ctl(args.ctl, args.kind, out)
    if args.plan:
        with open(args.plan, "w") as listing:
            listing.writelines("%s %d %d\n" % entry for entry in plan)
    robot = [m for m in messages if m.sender == ROBOT]
    print("%s: %d messages, %d of them the robot's; texts %d bytes, the robot's %d" %
          (args.out, len(messages), len(robot), sum(len(m.body) for m in messages),
           sum(len(m.body) for m in robot)), file=sys.stderr)


if __name__ == "__main__":
    main()
