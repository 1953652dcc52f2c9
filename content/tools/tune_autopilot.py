#!/usr/bin/env python3
"""Tunes the autopilot for career levels by driving them headless, and writes what wins into
content/data/career/autopilot.json.

A (1+lambda) random search per level: each candidate is driven once as it is and a few times with
every setting nudged by a fraction of a percent, and scored on the banked total against the
level's target. The drive is chaotic (a slide caught or not turns on a hair), so a setting is
kept for how its neighbours do too, not for one lucky run.

  python3 content/tools/tune_autopilot.py --levels 3,4 --minutes 20 [--write]

With --sections METRES the course is cut into stretches that long, each with settings of its own
(a corner or a straight wants its own), and they are tuned one after another on the drive's end
result, each candidate driven once: a long level is won stretch by stretch. Such a tuning holds
for the exact drive it was found on; a change to the car or the driver wants it found again. A
level's stored stretches are kept where they fall on the METRES grid: 250 for levels 5 and 7,
200 for 6 and 8 to 10.

With --beam WIDTH as well, the stretches are searched once from the start to the finish, keeping
the WIDTH drives that stand best at the end of each stretch (see by_beam); that found levels 8
to 10, on 200 m stretches with a width of 16. From the defaults it wins level 8 in a couple of
minutes on 14 cores, so a tuning lost to a change is quickly found again:

  python3 content/tools/tune_autopilot.py --levels 8 --sections 200 --beam 16 --write

--bin is the game binary (build/app/tarvolo); the search starts from the levels' current tuning.
"""
import argparse, json, math, os, random, re, shutil, struct, subprocess, tempfile, time
from concurrent.futures import ProcessPoolExecutor

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..')
DATA = os.path.join(ROOT, 'content', 'data', 'career', 'autopilot.json')
TARGET = {1: 3000, 2: 5000, 3: 5000, 4: 5000, 5: 10000, 6: 15000, 7: 20000, 8: 25000, 9: 30000,
          10: 35000}
# setting: (default in AutoDriver.h, lowest, highest) searched
P = {
    'topSpeed': (149.289, 100, 160), 'cornerSpeed': (89.51, 60, 130), 'lookAhead': (10, 3, 30),
    'driftMinTurn': (22.675, 5, 80), 'roadWidth': (30, 22, 36), 'driftAngle': (33.797, 30.5, 40),
    'driftEntrySpeed': (100.347, 82, 150), 'driftExitSpeed': (77.471, 60, 100),
    'flickAngle': (21.774, 5, 40), 'flickTime': (0.453, 0.1, 1.2), 'slideGain': (52.646, 5, 150),
    'slideLead': (0.382, 0, 1.5), 'travelGain': (15, 2, 60), 'liftMargin': (3.23, 0, 15),
    'handbrakeBelow': (5.402, 0, 20), 'swingPast': (45, 10, 120), 'wideLimit': (345.467, 30, 360),
    'catchAngle': (0, 0, 40), 'catchGain': (0.975, 0, 3), 'gateReach': (27.919, 0, 60),
    'gripTime': (0.409, 0, 2), 'wallLook': (0.102, 0, 1), 'bankSeconds': (2.259, 0.5, 6),
    'bankMargin': (0.08, 0.0, 0.4), 'cruiseSpeed': (110, 60, 160), 'chainKeep': (0, 0, 3),
    'chainMinSpeed': (85, 80, 120), 'bankChunk': (0, 0, 20000), 'gateHold': (150, 0, 400),
    'unwindRate': (0, 0, 300), 'unwindEnd': (8, 3, 20), 'apexAccel': (0, 0, 15),
    'apexMargin': (2, -4, 8), 'spinBrake': (0, 0, 60), 'gatePrep': (0, 0, 300),
    'gateLead': (0, 0, 2.5), 'gateSpeed': (0, 0, 160), 'multKeep': (0, 0, 3),
    'gateKeep': (0, 0, 3), 'gateKeepReach': (200, 0, 600),
}
NAMES = list(P)


def drive(binary, level, params, sections=None):
    """One headless drive: (fitness, outcome, total, {section: (banked, drift, multiplier,
    health)})."""
    d = tempfile.mkdtemp(prefix='tvtune')
    try:
        args = [binary, '--demo', '--headless', '--level', str(level), '--data-dir',
                os.path.join(d, 'data')]
        if sections is None:
            for k, v in params.items():
                args += ['--driver', f'{k}={exact(v)}']
        else:
            f = os.path.join(d, 'tuning.json')
            with open(f, 'w') as out:
                json.dump(dict(rounded(params), sections=[rounded(x) for x in sections]), out)
            args += ['--autopilot', f]
        out = subprocess.run(args, capture_output=True, text=True, timeout=300).stdout
    except (OSError, subprocess.SubprocessError):
        return (0.0, 'error', 0, {})
    finally:
        shutil.rmtree(d, ignore_errors=True)
    secs = {int(m.group(1)): tuple(int(m.group(i)) for i in (2, 3, 4, 5)) for m in re.finditer(
        r'demo: section (\d+) at \d+ m, [\d.]+ s: banked (\d+) drift (\d+) x(\d+) health (\d+) %',
        out)}
    m = re.search(r'demo: level \d+ (completed|failed \(([^)]*)\)); settlement (\d+)', out)
    banked = [int(x) for x in re.findall(r'banked +(\d+)', out)]
    best = max(banked) if banked else 0
    if not m:
        return (0.0, 'no result', best, secs)
    if m.group(1) == 'completed':
        total = int(m.group(3)) * 20  # the settlement pays 5 %
        return (1.0 + min(total / TARGET[level] - 1, 0.25), 'won', total, secs)
    f = best / TARGET[level]
    if 'wrecked' in m.group(2):
        f *= 0.6
    return (min(f, 0.99), m.group(2), best, secs)


def exact(v):
    """The value as the game holds it (a 32-bit float), in the fewest digits that give it back."""
    return f"{struct.unpack('f', struct.pack('f', v))[0]:.9g}"


def rounded(p):
    return {k: (float(exact(v)) if k != 'at' else v) for k, v in p.items()}


def mutate(base, sigma, rng):
    out = dict(base)
    for k in rng.sample(NAMES, rng.randint(1, 6)):
        lo, hi = P[k][1], P[k][2]
        out[k] = min(hi, max(lo, out[k] + rng.gauss(0, sigma) * (hi - lo)))
    return out


def nudged(p, rng, amount=0.003):
    return {k: v * (1 + rng.gauss(0, amount)) for k, v in p.items()}


def evaluate(pool, binary, level, candidates, nudges, rng):
    jobs = []
    for c in candidates:
        runs = [c] + [nudged(c, rng) for _ in range(nudges)]
        jobs.append([pool.submit(drive, binary, level, r) for r in runs])
    results = []
    for js in jobs:
        rs = [j.result() for j in js]
        fit = 0.4 * rs[0][0] + 0.6 * sum(r[0] for r in rs) / len(rs)
        results.append((fit, rs[0], sum(1 for r in rs if r[1] == 'won')))
    return results


def by_sections(pool, binary, level, base, sections, minutes, rng):
    """Coordinate search over the stretches, each candidate driven once (the drive is
    deterministic): a change is kept when the end result is better, or as good and the state
    where the stretch ends (banked, the chain, health) is."""
    def judge(r, k):
        at_end = r[3].get(k + 1)
        tie = at_end[0] + 0.6 * at_end[1] * at_end[2] + 40 * at_end[3] if at_end else 0
        return r[0] * 1e6 + tie

    def effective(k):
        e = dict(base)
        for x in sections[:k]:
            e.update({a: b for a, b in x.items() if a != 'at'})
        return e

    best = pool.submit(drive, binary, level, base, sections).result()
    print(f'level {level}: starts at {best[:3]}', flush=True)
    cache = {}
    t0 = time.time()
    while time.time() - t0 < minutes * 60:
        reached = max(best[3], default=0)
        for k in range(0, min(reached, len(sections)) + 1):
            if time.time() - t0 > minutes * 60:
                break
            cands = []
            for _ in range(10):
                if k == 0:
                    cands.append((mutate(base, 0.05, rng), sections))
                    continue
                cur = effective(k)
                m = mutate(cur, 0.05, rng)
                ns = [dict(x) for x in sections]
                ns[k - 1] = {'at': sections[k - 1]['at'],
                             **{a: b for a, b in m.items() if b != cur[a] or a in sections[k - 1]}}
                cands.append((base, ns))
            futs = [pool.submit(drive, binary, level, b, ss) for b, ss in cands]
            incumbent = cache.get(k, judge(best, k))
            for (b, ss), f in zip(cands, futs):
                r = f.result()
                if judge(r, k) > incumbent:
                    base, sections, best, incumbent = b, ss, r, judge(r, k)
                    print(f'{time.time() - t0:6.0f} s  level {level} stretch {k}: {best[:3]}',
                          flush=True)
                    cache.clear()
            cache[k] = incumbent
    return base, sections, best


def by_beam(pool, binary, level, base, sections, width, rng):
    """Beam search along the course: each stretch in turn is given `width` * 24 tries, each the
    drive so far with that stretch's settings mutated, and the `width` drives that stand best
    where the stretch ends (banked, plus the live chain times its multiplier at 0.7, plus 60 a
    health point) go on to the next. A drive that wins ends the search."""
    def standing(r, k):
        if r[1] == 'won':
            return 1e7 + r[2]
        at_end = r[3].get(k + 1)
        if k < len(sections) and at_end:
            return at_end[0] + 0.7 * at_end[1] * at_end[2] + 60 * at_end[3]
        if k < len(sections):
            return r[2] - 1e6  # never got there
        return r[2] - (3000 if 'wrecked' in r[1] else 0)

    def effective(b, ss, k):
        e = dict(b)
        for x in ss[:k]:
            e.update({a: v for a, v in x.items() if a != 'at'})
        return e

    def tried(b, ss, k):
        cur = effective(b, ss, k)
        m = mutate(cur, 0.12, rng)
        changed = {a: v for a, v in m.items() if v != cur[a]}
        if k == 0:
            return dict(b, **changed), ss
        ns = [dict(x) for x in ss]
        ns[k - 1].update(changed)
        return b, ns

    first = pool.submit(drive, binary, level, base, sections).result()
    beam = [(base, sections, first)]
    t0 = time.time()
    for k in range(len(sections) + 1):
        cands = []
        for b, ss, _ in beam:
            cands.append((b, ss))
            cands += [tried(b, ss, k) for _ in range(24)]
        rs = list(pool.map(drive, *zip(*[(binary, level, b, ss) for b, ss in cands])))
        order = sorted(range(len(cands)), key=lambda i: -standing(rs[i], k))
        beam, seen = [], set()
        for i in order:  # one drive for each distinct standing, so the beam stays wide
            key = (rs[i][3].get(k + 1), rs[i][1], rs[i][2])
            if key not in seen:
                seen.add(key)
                beam.append((*cands[i], rs[i]))
            if len(beam) == width:
                break
        print(f'{time.time() - t0:6.0f} s  level {level} stretch {k}: {beam[0][2][:3]}', flush=True)
        if beam[0][2][1] == 'won':
            break
    return beam[0]


def read_data():
    text = open(DATA).read()
    return json.loads('\n'.join(l for l in text.split('\n') if not l.lstrip().startswith('//')))


def course_length(level):
    """Metres along the level's centre line."""
    path = os.path.join(ROOT, 'content', 'data', 'career', f'level{level}.json')
    if not os.path.exists(path):
        return float('inf')  # the endless straight has no line of its own
    text = open(path).read()
    points = json.loads('\n'.join(l for l in text.split('\n') if not l.lstrip().startswith('//')))['points']
    return sum(math.dist(p, q) for p, q in zip(points, points[1:]))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('--levels', required=True)
    ap.add_argument('--minutes', type=float, default=10)
    ap.add_argument('--bin', default=os.path.join(ROOT, 'build', 'app', 'tarvolo'))
    ap.add_argument('--workers', type=int, default=os.cpu_count())
    ap.add_argument('--nudges', type=int, default=2)
    ap.add_argument('--write', action='store_true', help='store the winners in autopilot.json')
    ap.add_argument('--sections', type=float, help='tune stretches of this many metres apiece')
    ap.add_argument('--beam', type=int, help='with --sections: a beam search of this width')
    a = ap.parse_args()
    if a.sections:
        return main_by_sections(a)
    levels = [int(x) for x in a.levels.split(',')]
    rng = random.Random()
    stored = read_data().get('levels', {})
    state = {}
    with ProcessPoolExecutor(max_workers=a.workers) as pool:
        for l in levels:
            start = {k: P[k][0] for k in NAMES}
            # a tuning by stretches is searched with --sections; here only its settings count
            start.update({k: v for k, v in stored.get(str(l), {}).items() if k in P})
            r = evaluate(pool, a.bin, l, [start], a.nudges, rng)[0]
            state[l] = {'best': start, 'fit': r[0], 'info': r, 'sigma': 0.05}
            print(f'level {l}: starts at {r}', flush=True)
        t0 = time.time()
        while time.time() - t0 < a.minutes * 60:
            for l in levels:
                s = state[l]
                cands = [mutate(s['best'], s['sigma'], rng) for _ in range(8)]
                res = evaluate(pool, a.bin, l, cands, a.nudges, rng)
                i = max(range(len(res)), key=lambda i: res[i][0])
                if res[i][0] >= s['fit']:
                    if res[i][0] > s['fit']:
                        print(f'{time.time() - t0:6.0f} s  level {l}: {res[i]}', flush=True)
                        s['sigma'] = min(0.2, s['sigma'] * 1.3)
                    s['best'], s['fit'], s['info'] = cands[i], res[i][0], res[i]
                else:
                    s['sigma'] = max(0.005, s['sigma'] * 0.92)
    for l in levels:
        print(f'level {l}: {state[l]["info"]}')
    if a.write:
        data = read_data()
        for l in levels:
            if state[l]['info'][1][1] == 'won':
                data.setdefault('levels', {})[str(l)] = {
                    k: float(exact(v)) for k, v in state[l]['best'].items()
                    if exact(v) != exact(P[k][0])}
        header = ''.join(l for l in open(DATA).readlines() if l.lstrip().startswith('//'))
        with open(DATA, 'w') as f:
            f.write(header + json.dumps(data, indent=1) + '\n')


def main_by_sections(a):
    rng = random.Random()
    data = read_data()
    results = {}
    with ProcessPoolExecutor(max_workers=a.workers) as pool:
        for l in (int(x) for x in a.levels.split(',')):
            stored = dict(data.get('levels', {}).get(str(l), {}))
            old = {round(x['at']): x for x in stored.pop('sections', [])}
            base = {k: P[k][0] for k in NAMES}
            base.update(stored)
            sections = [old.get(round(a.sections * (i + 1)), {'at': a.sections * (i + 1)})
                        for i in range(int(12000 / a.sections))]
            if a.beam:
                length = course_length(l)
                sections = [x for x in sections if x['at'] < length - 50]
                results[l] = by_beam(pool, a.bin, l, base, sections, a.beam, rng)
            else:
                results[l] = by_sections(pool, a.bin, l, base, sections, a.minutes, rng)
            print(f'level {l}: {results[l][2][:3]}')
    if a.write:
        for l, (base, sections, best) in results.items():
            if best[1] != 'won':
                continue
            reached = max(best[3], default=0)
            entry = {k: v for k, v in rounded(base).items() if exact(v) != exact(P[k][0])}
            kept = [rounded(x) for x in sections[:reached] if len(x) > 1]
            if kept:
                entry['sections'] = kept
            data.setdefault('levels', {})[str(l)] = entry
        header = ''.join(l for l in open(DATA).readlines() if l.lstrip().startswith('//'))
        with open(DATA, 'w') as f:
            f.write(header + json.dumps(data, indent=1) + '\n')


if __name__ == '__main__':
    main()
