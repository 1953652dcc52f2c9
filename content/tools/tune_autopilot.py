#!/usr/bin/env python3
"""Tunes the autopilot for career levels by driving them headless, and writes what wins into
content/data/career/autopilot.json.

A (1+lambda) random search per level: each candidate is driven once as it is and a few times with
every setting nudged by a fraction of a percent, and scored on the banked total against the
level's target. The drive is chaotic (a slide caught or not turns on a hair), so a setting is
kept for how its neighbours do too, not for one lucky run.

  python3 content/tools/tune_autopilot.py --levels 3,4 --minutes 20 [--write]

--bin is the game binary (build/app/tarvolo); the search starts from the levels' current tuning.
"""
import argparse, json, os, random, re, shutil, subprocess, tempfile, time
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
    'gateLead': (0, 0, 2.5), 'gateSpeed': (0, 0, 160),
}
NAMES = list(P)


def drive(binary, level, params):
    """One headless drive: (fitness, outcome, total)."""
    d = tempfile.mkdtemp(prefix='tvtune')
    try:
        args = [binary, '--demo', '--headless', '--level', str(level), '--data-dir', d]
        for k, v in params.items():
            args += ['--driver', f'{k}={v:.6g}']
        out = subprocess.run(args, capture_output=True, text=True, timeout=300).stdout
    except (OSError, subprocess.SubprocessError):
        return (0.0, 'error', 0)
    finally:
        shutil.rmtree(d, ignore_errors=True)
    m = re.search(r'demo: level \d+ (completed|failed \(([^)]*)\)); settlement (\d+)', out)
    banked = [int(x) for x in re.findall(r'banked +(\d+)', out)]
    best = max(banked) if banked else 0
    if not m:
        return (0.0, 'no result', best)
    if m.group(1) == 'completed':
        total = int(m.group(3)) * 20  # the settlement pays 5 %
        return (1.0 + min(total / TARGET[level] - 1, 0.25), 'won', total)
    f = best / TARGET[level]
    if 'wrecked' in m.group(2):
        f *= 0.6
    return (min(f, 0.99), m.group(2), best)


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


def read_data():
    text = open(DATA).read()
    return json.loads('\n'.join(l for l in text.split('\n') if not l.lstrip().startswith('//')))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('--levels', required=True)
    ap.add_argument('--minutes', type=float, default=10)
    ap.add_argument('--bin', default=os.path.join(ROOT, 'build', 'app', 'tarvolo'))
    ap.add_argument('--workers', type=int, default=os.cpu_count())
    ap.add_argument('--nudges', type=int, default=2)
    ap.add_argument('--write', action='store_true', help='store the winners in autopilot.json')
    a = ap.parse_args()
    levels = [int(x) for x in a.levels.split(',')]
    rng = random.Random()
    stored = read_data().get('levels', {})
    state = {}
    with ProcessPoolExecutor(max_workers=a.workers) as pool:
        for l in levels:
            start = {k: P[k][0] for k in NAMES}
            start.update(stored.get(str(l), {}))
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
                    k: float(f'{v:.6g}') for k, v in state[l]['best'].items() if v != P[k][0]}
        header = ''.join(l for l in open(DATA).readlines() if l.lstrip().startswith('//'))
        with open(DATA, 'w') as f:
            f.write(header + json.dumps(data, indent=1) + '\n')


if __name__ == '__main__':
    main()
