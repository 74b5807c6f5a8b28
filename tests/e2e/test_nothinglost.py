"""Nothing lost, end to end:
- a .BAK that cannot be replaced (immutable or append-only, chattr): Save
  and pano-convert report the failure, and the screen file and its .BAK stay
  byte for byte as they were (skipped, saying so, where chattr cannot set
  the attribute: an ordinary user, or a file system without it);
- F2 M S, and pano-convert to .MRD, under `ulimit -f 3`, where the
  4,096-byte .SIF no longer fits: the old .MRD, its .BAK and the old .SIF
  stay byte for byte, and no temporary file is left;
- a FIFO as the target is refused as "not a regular file" by Save and by
  pano-convert;
- no stray file after 100 saves over a backup that is a hard link of its
  file, nor after 100 saves at once;
- pano-convert ended by a signal while it converts leaves no temporary file
  and exits with 128 + the signal."""

import os
import resource
import shlex
import shutil
import signal
import subprocess
import sys
import tempfile
import time

from panotest import Pano, leave, read_file, save_prompt, wait_guide
from savefailure import failed_saves, saved_twice

CONVERT = os.environ.get("PANO_CONVERT") or os.path.join(os.path.dirname(os.path.abspath(sys.argv[1])),
                                                         "pano-convert")


def chattr(flag, path):
    return subprocess.run(["chattr", flag, path], stdout=subprocess.DEVNULL,
                          stderr=subprocess.DEVNULL).returncode == 0


def attributes_work(work):
    probe = os.path.join(work, "probe")
    open(probe, "wb").close()
    ok = chattr("+i", probe)
    chattr("-i", probe)
    os.unlink(probe)
    return ok


def listing(directory):
    return {n: read_file(directory, n) for n in sorted(os.listdir(directory))}


def test_a_backup_that_cannot_be_replaced(binary, work):
    if not attributes_work(work):
        print("skipped: chattr cannot set file attributes here (needs root and a file system with them)")
        return
    for flag, in_pano in (("+i", True), ("+a", True), ("+i", False)):
        directory = tempfile.mkdtemp(dir=work)
        bak = os.path.join(directory, "DEMO.BAK")
        try:
            with Pano(binary, cwd=directory) as p:
                wait_guide(p)
                first, second = saved_twice(p, directory, "FIRST", " 2")
                assert chattr(flag, bak), flag
                p.send(" THIRD")
                p.wait_for("FIRST 2 THIRD")
                if in_pano:
                    failed_saves(p, directory,
                                 b"Operation not permitted: DEMO.PN not fully written. (any key to continue)",
                                 "a backup that cannot be replaced", p.screen()[1:],
                                 {"DEMO.PN": second, "DEMO.BAK": first}, ["DEMO.BAK", "DEMO.PN"])
                leave(p)
            if not in_pano:
                with open(os.path.join(directory, "IN.TXT"), "wb") as f:
                    f.write(b"THIRD\r\n")
                assert subprocess.run([CONVERT, "IN.TXT", "IN.PN"], cwd=directory).returncode == 0
                before = listing(directory)
                r = subprocess.run([CONVERT, "IN.PN", "DEMO.PN"], cwd=directory, capture_output=True, timeout=30)
                assert r.returncode == 1, r
                assert r.stderr == b"pano-convert: DEMO.PN: not fully written: Operation not permitted\n", r.stderr
                assert listing(directory) == before, "pano-convert changed the files"
        finally:
            chattr("-i", bak)
            chattr("-a", bak)


def test_an_image_over_the_size_limit(binary, work):
    directory = tempfile.mkdtemp(dir=work)
    old = {"FORM.MRD": b"old code\x1a", "FORM.BAK": b"older code\x1a", "FORM.SIF": b"DUH HEY!old image"}
    for name, data in old.items():
        with open(os.path.join(directory, name), "wb") as f:
            f.write(data)
    command = "ulimit -f 3; trap '' XFSZ; exec %s" % shlex.quote(os.path.abspath(binary))
    with Pano(binary, cwd=directory, command=command) as p:
        wait_guide(p)
        p.send("PAIR")
        p.wait_for("PAIR")
        painted = p.screen()[1:]
        p.send("F2")
        p.wait_for("F2:MAIN MENU")
        p.send("M")
        p.wait_for(".MRD CODE")
        p.send("S")
        p.wait_for("What name for generated .MRD file?")
        p.send("FORM", "Enter")
        p.wait_for("File already exists, overwrite it?")
        p.send("y")
        rows = p.wait_for("Can't write screen image file")
        assert rows[0].startswith(b"Can't write screen image file FORM.SIF (any key to continue)"), rows[0]
        assert listing(directory) == old, "a failed image changed the files: %r" % sorted(os.listdir(directory))
        p.send("x")
        wait_guide(p)
        assert p.screen()[1:] == painted
        # Without the limit the pair is written: the code's backup is the old code.
        leave(p)


def test_convert_image_over_the_size_limit(work):
    """The real SIGXFSZ of a file size limit (Python's own ignoring is undone
    for the child): pano-convert reports the image, and neither the code nor
    its image takes its name."""
    directory = tempfile.mkdtemp(dir=work)
    with open(os.path.join(directory, "IN.TXT"), "wb") as f:
        f.write(b"PAIR\r\n")
    assert subprocess.run([CONVERT, "IN.TXT", "IN.PN"], cwd=directory).returncode == 0
    old = {"OUT.MRD": b"old code\x1a", "OUT.BAK": b"older code\x1a", "OUT.SIF": b"old image"}
    for name, data in old.items():
        with open(os.path.join(directory, name), "wb") as f:
            f.write(data)
    before = listing(directory)

    def limit():
        resource.setrlimit(resource.RLIMIT_FSIZE, (3072, resource.getrlimit(resource.RLIMIT_FSIZE)[1]))

    r = subprocess.run([CONVERT, "IN.PN", "OUT.MRD"], cwd=directory, capture_output=True, timeout=30,
                       preexec_fn=limit)
    assert (r.returncode, r.stderr) == (1, b"pano-convert: OUT.SIF: not fully written: File too large\n"), r
    assert listing(directory) == before, "a failed image changed the files: %r" % sorted(os.listdir(directory))


def test_a_fifo_is_not_a_regular_file(binary, work):
    directory = tempfile.mkdtemp(dir=work)
    os.mkfifo(os.path.join(directory, "PIPE.PN"))
    with Pano(binary, cwd=directory) as p:
        wait_guide(p)
        p.send("X")
        p.wait_for("X")
        save_prompt(p)
        p.send("PIPE", "Enter")
        rows = p.wait_for("is not a regular file")
        assert rows[0].startswith(b" PIPE.PN is not a regular file, please re-specify. (any key"), rows[0]
        p.send("x")
        wait_guide(p)
        leave(p)
    # Nothing but the exit's keep of the unsaved design.
    assert sorted(os.listdir(directory)) == ["PANOSAVE.PN", "PIPE.PN"], os.listdir(directory)
    os.mkfifo(os.path.join(directory, "OUT.PRG"))
    with open(os.path.join(directory, "IN.TXT"), "wb") as f:
        f.write(b"HELLO\r\n")
    r = subprocess.run([CONVERT, "IN.TXT", "IN.PN"], cwd=directory, capture_output=True, timeout=30)
    assert r.returncode == 0, r
    r = subprocess.run([CONVERT, "IN.PN", "OUT.PRG"], cwd=directory, capture_output=True, timeout=30)
    assert (r.returncode, r.stderr) == (1, b"pano-convert: OUT.PRG: not a regular file\n"), r


def test_no_stray_file_after_100_saves(work):
    """A backup made a hard link of its file before each run, then 100 runs
    at once over one output: nothing but the inputs, the output and its
    backup stays, and both are whole screen files."""
    directory = tempfile.mkdtemp(dir=work)
    for i in range(10):
        with open(os.path.join(directory, "IN%d.TXT" % i), "wb") as f:
            f.write(b"VERSION %d\r\n" % i)
    for i in range(100):
        if os.path.exists(os.path.join(directory, "OUT.PN")):
            if os.path.exists(os.path.join(directory, "OUT.BAK")):
                os.unlink(os.path.join(directory, "OUT.BAK"))
            os.link(os.path.join(directory, "OUT.PN"), os.path.join(directory, "OUT.BAK"))
        assert subprocess.run([CONVERT, "IN%d.TXT" % (i % 10), "OUT.PN"], cwd=directory).returncode == 0
    runs = [subprocess.Popen([CONVERT, "IN%d.TXT" % (i % 10), "OUT.PN"], cwd=directory) for i in range(100)]
    assert all(r.wait(timeout=60) == 0 for r in runs)
    names = sorted(os.listdir(directory))
    assert names == ["IN%d.TXT" % i for i in range(10)] + ["OUT.BAK", "OUT.PN"], names
    for name in ("OUT.PN", "OUT.BAK"):
        r = subprocess.run([CONVERT, "--check", name], cwd=directory, capture_output=True, timeout=30)
        assert r.stdout == name.encode() + b": ok\n", r


def test_convert_ended_by_a_signal(binary, work):
    directory = tempfile.mkdtemp(dir=work)
    text = "".join("ROW %02d %s\r\n" % (i, "=" * 60) for i in range(24)).encode()
    with open(os.path.join(directory, "IN.TXT"), "wb") as f:
        f.write(text)
    assert subprocess.run([CONVERT, "IN.TXT", "S0.PN"], cwd=directory).returncode == 0
    names = ["S%d.PN" % i for i in range(300)]
    for name in names[1:]:
        shutil.copy(os.path.join(directory, "S0.PN"), os.path.join(directory, name))
    ended = 0
    for attempt, sig in enumerate([signal.SIGINT, signal.SIGTERM, signal.SIGHUP, signal.SIGALRM,
                                   signal.SIGXCPU, signal.SIGUSR1] * 2):
        proc = subprocess.Popen([CONVERT, "-t", "html", *names], cwd=directory, stderr=subprocess.PIPE)
        time.sleep(0.02 + 0.03 * attempt)
        proc.send_signal(sig)
        proc.communicate(timeout=60)
        if proc.returncode == 0:
            continue  # finished before the signal came
        assert proc.returncode == 128 + sig, (signal.Signals(sig).name, proc.returncode)
        ended += 1
        stray = [n for n in os.listdir(directory) if n.startswith(".")]
        assert not stray, "%s left %s" % (signal.Signals(sig).name, stray)
    assert ended, "no signal came while pano-convert ran"


def main(binary):
    work = tempfile.mkdtemp(prefix="panolost.")
    try:
        test_a_backup_that_cannot_be_replaced(binary, work)
        test_an_image_over_the_size_limit(binary, work)
        test_convert_image_over_the_size_limit(work)
        test_a_fifo_is_not_a_regular_file(binary, work)
        test_no_stray_file_after_100_saves(work)
        test_convert_ended_by_a_signal(binary, work)
    finally:
        subprocess.run(["chattr", "-R", "-i", "-a", work], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        shutil.rmtree(work, ignore_errors=True)
    print("ok")


if __name__ == "__main__":
    main(sys.argv[1])
