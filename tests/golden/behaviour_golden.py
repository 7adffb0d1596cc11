#!/usr/bin/env python3
"""What zrtool makes of thousands of images, held against one small file of hashes.

Images come from fixed seeds (fixture images with channels, entries and bytes changed, most of them sealed,
some damaged on purpose), so the same images are made on every machine. For each image the hashes of what
show, show --json, check, convert, diff against its neighbour, export-csv and import-csv of a CSV varied
from the neighbour's produce (exit status, both streams and the file written); for some of them the wire
of a read, a write and a restore against the unpaced virtual radio, and what the radio then holds.

  behaviour_golden.py --zrtool Z --zrsim S --fixtures DIR --golden FILE           # check
  behaviour_golden.py ... --record                                                  # write FILE anew

A line of FILE that ends in '# ...' names a case whose output was changed on purpose (the hashes are the
new ones; git log -p shows the old); it is checked like any other line.
"""
import argparse
import hashlib
import os
import random
import re
import subprocess
import sys
import tempfile
import time
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path

IMAGES = 2000
WIRE_IMAGES = 100
BATCH = 50  # radios per virtual-radio process

IDENTITY, ALIGNMENT, OPTIONS, BANNER = (0, 18), (18, 64), (64, 97), (97, 125)
CHANNELS_AT, CHANNEL_RECORD, SIGNALLING_RECORD = 125, 18, 23
IMAGE_SUM = 489


def repair_count(data):
    return (0x20000 - sum(data)) % 256


def seal_at(image, start, end, checksum):
    image[checksum] = 0
    image[checksum] = repair_count(image[start:end])


def build(rng, bases, records, entries):
    """One image: a base's fixed sections with some bytes changed, then channels and entries chosen."""
    base = rng.choice(bases)
    image = bytearray(base[:CHANNELS_AT])
    for _ in range(rng.choice([0, 0, 1, 2, 4, 8])):
        image[rng.randrange(0, CHANNELS_AT)] = rng.randrange(256)
    if rng.random() < 0.3:  # a serial number of the other model, or of neither
        image[0:10] = rng.choice([b"ZR18", b"ZR42", b"AB12", b"ZR4\x00"]) + bytes(
            rng.choice(b"0123456789") for _ in range(6))
    channels = rng.choice([0, 1, 2, 3, 8, 15, 16, 16, rng.randrange(17)])
    chosen = []
    for n in range(channels):
        if rng.random() < 0.8:
            record = bytearray(rng.choice(records))
        else:
            record = bytearray(rng.randrange(256) for _ in range(CHANNEL_RECORD))
        if rng.random() < 0.2:
            record[rng.randrange(CHANNEL_RECORD)] = rng.randrange(256)
        record[0] = n + 1 if rng.random() < 0.95 else rng.randrange(256)
        chosen.append(bytes(record))
    image += bytes([0x2F, channels, 0]) + b"".join(chosen)
    signalling = rng.choice([None, 0, 1, 2, 3, 3])
    if signalling is not None:
        held = [bytes(rng.choice(entries)) if rng.random() < 0.7 else
                bytes(rng.randrange(256) for _ in range(SIGNALLING_RECORD)) for _ in range(signalling)]
        sig_at = len(image)
        image += bytes([0x5A, signalling, 0]) + b"".join(held)
        address = (0x600 + sig_at) & 0xFFF
        image[88] = (image[88] & 0xF0) | (address >> 8)
        image[89] = address & 0xFF
        seal_at(image, sig_at, len(image), sig_at + 2)
    image += b"\xFF" * (512 - len(image))
    seal_at(image, CHANNELS_AT, CHANNELS_AT + 3 + CHANNEL_RECORD * channels, CHANNELS_AT + 2)
    for start, end in (IDENTITY, ALIGNMENT, OPTIONS):
        seal_at(image, start, end, end - 1)
    seal_at(image, 0, 512, IMAGE_SUM)
    # About one in eight is damaged after sealing, the way a file or a radio can be.
    damage = rng.random()
    if damage < 0.08:
        image[rng.randrange(0, 489)] ^= 1 << rng.randrange(8)
    elif damage < 0.10:
        image[126] = rng.choice([17, 40, 255])
    elif damage < 0.12:
        image[88] ^= 0x01
    return bytes(image)


def records_of(image):
    n = image[126]
    chans = [image[128 + 18 * k:146 + 18 * k] for k in range(min(n, 16))]
    at = 128 + 18 * n
    ents = []
    if at + 3 <= 512 and image[at] == 0x5A:
        ents = [image[at + 3 + 23 * k:at + 26 + 23 * k] for k in range(min(image[at + 1], 3))]
    return chans, ents


def load(path):
    raw = path.read_bytes()
    if path.suffix.lower() == ".rox":
        return bytes.fromhex(raw.decode().replace("\r", "").replace("\n", ""))
    return raw


def make_images(fixtures, count):
    paths = sorted(Path(fixtures).glob("*.Rox")) + sorted(Path(fixtures).glob("*.Pex")) + \
        sorted(Path(fixtures, "report").glob("*.Rox")) + sorted(Path(fixtures, "report").glob("*.Pex"))
    bases = [load(p) for p in paths]
    records, entries = [], []
    for b in bases:
        c, e = records_of(b)
        records += c
        entries += e
    images = [(p.name, b) for p, b in zip(paths, bases)]
    for i in range(count):
        images.append((f"seed{i}", build(random.Random(i), bases, records, entries)))
    return images


def write_image(path, image, index):
    if path.suffix == ".Rox":
        text = image.hex().upper()
        if index % 5 == 0:  # archives written by other tools break their lines
            text = "\r\n".join(text[k:k + 64] for k in range(0, len(text), 64))
        path.write_text(text)
    else:
        path.write_bytes(image)


def vary_csv(text, rng):
    """The neighbour's channel list with a row left out, a value changed, a row that cannot be taken."""
    lines = text.splitlines(keepends=True)
    if len(lines) <= 1:
        return text
    head, rows = lines[:1], lines[1:]
    choice = rng.random()
    if choice < 0.25 and rows:
        del rows[rng.randrange(len(rows))]
    elif choice < 0.5 and rows:
        k = rng.randrange(len(rows))
        cells = rows[k].split(",")
        if len(cells) > 1:
            cells[1] = rng.choice(["145.500", "999.000", "446.00625", "x", ""])
            rows[k] = ",".join(cells)
    elif choice < 0.6:
        rows.reverse()
    return "".join(head + rows)


def digest(*parts):
    h = hashlib.sha256()
    for p in parts:
        h.update(p if isinstance(p, bytes) else str(p).encode())
        h.update(b"\0")
    return h.hexdigest()[:12]


def run(zrtool, args, cwd, env=None):
    p = subprocess.run([zrtool] + args, cwd=cwd, capture_output=True, env=env, timeout=120)
    return p.returncode, p.stdout, p.stderr


def file_bytes(path):
    return path.read_bytes() if path.exists() else b"<none>"


def image_jobs(names, index):
    """The jobs of one image: name, arguments, and the file the command writes (or None)."""
    name = names[index]
    other = names[(index + 1) % len(names)]
    stem = Path(name).stem
    converted = f"{stem}.conv" + (".Pex" if name.endswith(".Rox") else ".Rox")
    return [(f"{stem}.show", ["show", name], None),
            (f"{stem}.json", ["show", "--json", name], None),
            (f"{stem}.check", ["check", name], None),
            (f"{stem}.convert", ["convert", name, converted], converted),
            (f"{stem}.diff", ["diff", name, other], None),
            (f"{stem}.export", ["export-csv", name, f"{stem}.csv"], f"{stem}.csv")]


def import_jobs(work, names, index):
    stem = Path(names[index]).stem
    neighbour = work / (Path(names[(index + 1) % len(names)]).stem + ".csv")
    varied = work / f"{stem}.varied.csv"
    text = neighbour.read_text(encoding="utf-8") if neighbour.exists() else "Channel\n"
    varied.write_text(vary_csv(text, random.Random(index)), encoding="utf-8")
    target = f"{stem}.imported.Rox"
    return [(f"{stem}.import", ["import-csv", names[index], varied.name, target], target)]


def run_batch(batch, work, jobs, parts):
    """Runs the jobs in `parts` batch processes side by side; returns {job name: (rc, out, err)}."""
    outdir = work / "out"
    outdir.mkdir(exist_ok=True)
    files = []
    for k in range(parts):
        f = work / f"jobs{k}-{len(list(work.glob('jobs*')))}.txt"
        f.write_text("".join(n + "\t" + "\t".join(a) + "\n" for n, a, _ in jobs[k::parts]), encoding="utf-8")
        files.append(f)
    procs = [subprocess.Popen([batch, str(f), str(outdir)], cwd=work) for f in files]
    for p in procs:
        if p.wait(600) != 0:
            raise SystemExit("the batch runner failed")
    return {n: (int((outdir / f"{n}.rc").read_text()), (outdir / f"{n}.out").read_bytes(),
                (outdir / f"{n}.err").read_bytes()) for n, _, _ in jobs}


def same_as_process(zrtool, work, jobs, results, sample):
    """A sample of the jobs run again by the zrtool program itself must print exactly what the batch did."""
    for name, args, written in sample:
        kept = file_bytes(work / written) if written else None
        if written and (work / written).exists():
            (work / written).unlink()  # as the batch found it: not there yet
        got = run(zrtool, args, work)
        if got != results[name] or (written and file_bytes(work / written) != kept):
            raise SystemExit(f"zrtool {' '.join(args)} printed otherwise than in the batch runner")


TRACE_TIME = re.compile(rb"^ *[0-9.]+ ms  ", re.M)


def normal_trace(data, device):
    data = TRACE_TIME.sub(b"", data)
    data = re.sub(rb"---- new trace .* ----\n", b"", data)
    return PTY.sub(b"PORT", data.replace(device.encode(), b"PORT"))


PTY = re.compile(rb"(/dev/)?pts/\d+")
STAMP = re.compile(rb"\d{4}-\d\d-\d\d\(\d{1,2}\.\d\d\.\d\d\)")


def normal_text(data, work, devices):
    data = data.replace(str(work).encode(), b"WORK")
    for d in devices:
        data = data.replace(d.encode(), b"PORT")
    return PTY.sub(b"PORT", STAMP.sub(b"STAMP", data))


def wire_batch(zrtool, zrsim, work, names, first, count):
    """count radios on one virtual-radio process: each read, written with its neighbour, restored."""
    memories = work / f"radio{first}-%n.Rox"
    for n in range(1, count + 1):
        write_image(Path(str(memories).replace("%n", str(n))), load_named(work, names[first + n - 1]), 1)
    saved = work / f"saved{first}-%n.Rox"
    sim = subprocess.Popen([zrsim, "--no-pace", "--count", str(count), "--image", str(memories), "--save", str(saved)],
                           stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    devices = [sim.stdout.readline().decode().strip() for _ in range(count)]
    results = {}
    try:
        def one(n):
            device = devices[n - 1]
            index = first + n - 1
            backups = work / f"backups{index}"
            backups.mkdir()
            env = dict(os.environ, ZRPROG_BACKUP_DIR=str(backups))
            parts = []
            steps = [["read", "--port", device, f"wire{index}.Rox"],
                     ["write", "--port", device, names[(index + 1) % len(names)]],
                     ["read", "--port", device, "--no-backup", f"wire{index}.after.Rox"]]
            for k, step in enumerate(steps):
                trace = work / f"trace{index}-{k}.txt"
                rc, so, se = run(zrtool, ["--trace", str(trace)] + step, work, env)
                parts += [rc, normal_text(so, work, devices), normal_text(se, work, devices),
                          normal_trace(file_bytes(trace), device)]
            parts.append(file_bytes(work / f"wire{index}.Rox"))
            parts.append(file_bytes(work / f"wire{index}.after.Rox"))
            backup = sorted(p for p in backups.iterdir() if p.suffix.lower() == ".rox")
            if backup:
                trace = work / f"trace{index}-r.txt"
                rc, so, se = run(zrtool, ["--trace", str(trace), "restore", "--port", device, str(backup[0])], work, env)
                parts += [rc, normal_text(so, work, devices), normal_text(se, work, devices),
                          normal_trace(file_bytes(trace), device), file_bytes(backup[0])]
            else:
                parts.append(b"<no backup>")
            results[index] = parts
        with ThreadPoolExecutor(2) as pool:
            list(pool.map(one, range(1, count + 1)))
    finally:
        sim.terminate()
        sim.wait(30)
    return {index: digest(*parts, file_bytes(Path(str(saved).replace("%n", str(index - first + 1)))))
            for index, parts in results.items()}


def load_named(work, name):
    return load(work / name)


def phase(name, since):
    now = time.monotonic()
    print(f"{name}: {now - since:.1f} s", file=sys.stderr)
    return now


def compute(args):
    t = time.monotonic()
    images = make_images(args.fixtures, IMAGES)
    lines = {}
    # Every save syncs its file to disk; in memory that costs nothing, on a disk most of the run.
    memory = "/dev/shm" if os.access("/dev/shm", os.W_OK) else None
    with tempfile.TemporaryDirectory(prefix="zr-golden-", dir=memory) as tmp:
        work = Path(tmp)
        names = []
        for index, (label, image) in enumerate(images):
            name = f"i{index:04d}." + ("Rox" if index % 2 == 0 else "Pex")
            write_image(work / name, image, index)
            names.append(name)
        lines["images"] = digest(*(b for _, b in images))
        # A sample (the sanitizer build, where each run is many times slower) checks the first images only;
        # one more is run so that the last one's neighbour has its channel list.
        count = min(len(names), args.sample) if args.sample else len(names)
        run = range(min(len(names), count + 1))
        jobs = [j for k in run for j in image_jobs(names, k)]
        t = phase("images made", t)
        results = run_batch(args.batch, work, jobs, args.jobs)
        t = phase("show, check, convert, diff, export-csv", t)
        same_as_process(args.zrtool, work, jobs, results, jobs[:: len(jobs) // 24])
        imports = [j for k in range(count) for j in import_jobs(work, names, k)]
        results.update(run_batch(args.batch, work, imports, args.jobs))
        same_as_process(args.zrtool, work, imports, results, imports[:: len(imports) // 8])
        t = phase("import-csv", t)
        for k in range(count):
            hashes = [digest(*results[n], file_bytes(work / w) if w else b"")
                      for n, _, w in image_jobs(names, k) + [(f"{Path(names[k]).stem}.import", None,
                                                              f"{Path(names[k]).stem}.imported.Rox")]]
            lines[f"{names[k]} {images[k][0]}"] = " ".join(hashes)
        if args.zrsim:
            wire = {}
            radios = min(WIRE_IMAGES, len(names), max(1, count // 10) if args.sample else WIRE_IMAGES)
            for first in range(0, radios, BATCH):
                wire.update(wire_batch(args.zrtool, args.zrsim, work, names, first, min(BATCH, radios - first)))
            for index in sorted(wire):
                lines[f"wire {names[index]}"] = wire[index]
            phase("read, write, restore", t)
    return lines


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--zrtool", required=True)
    parser.add_argument("--batch", required=True)
    parser.add_argument("--zrsim")
    parser.add_argument("--fixtures", required=True)
    parser.add_argument("--golden", required=True)
    parser.add_argument("--record", action="store_true")
    parser.add_argument("--sample", type=int, default=0, help="check only the first N images (and N/10 radios)")
    parser.add_argument("--jobs", type=int, default=max(2, os.cpu_count() or 2))
    args = parser.parse_args()
    if args.record and args.sample:
        raise SystemExit("--record needs every image: no --sample")
    for tool in ("zrtool", "batch", "zrsim", "fixtures"):
        if getattr(args, tool):
            setattr(args, tool, str(Path(getattr(args, tool)).resolve()))
    now = compute(args)
    golden = Path(args.golden)
    if args.record:
        notes = {}
        if golden.exists():  # keep the notes on cases changed on purpose
            for line in golden.read_text().splitlines():
                key, _, rest = line.partition("\t")
                if "#" in rest:
                    notes[key] = rest[rest.index("#"):]
        golden.write_text("".join(f"{k}\t{v}{'  ' + notes[k] if k in notes else ''}\n" for k, v in now.items()))
        print(f"recorded {len(now)} lines in {golden}")
        return 0
    before = {}
    for line in golden.read_text().splitlines():
        key, _, rest = line.partition("\t")
        before[key] = rest.split("#")[0].strip()
    checked = [k for k in before if k in now or not args.sample]
    failed = [k for k in checked if now.get(k) != before[k]] + [k for k in now if k not in before]
    for k in failed[:40]:
        print(f"changed: {k}\n  before: {before.get(k)}\n  now:    {now.get(k)}")
    passed = len(checked) - len([k for k in failed if k in before])
    print(f"{passed} passed, {len(failed)} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
