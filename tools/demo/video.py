"""Encodes rendered frames to Ogg Theora at 1080p and 720p in one GStreamer
pipeline, then fixes the Ogg stream serial numbers (the muxer picks random
ones) so that the same frames always give the same bytes."""
import struct
import subprocess

W, H = 1920, 1080


def _pipeline(out_1080, out_720, fps, quality):
    enc = f"theoraenc quality={quality} keyframe-force={4 * fps} speed-level=2 ! oggmux ! filesink"
    return ["gst-launch-1.0", "-q", "-e",
            "fdsrc", "fd=0", f"blocksize={W * H * 3}", "!",
            "rawvideoparse", "format=rgb", f"width={W}", f"height={H}", f"framerate={fps}/1", "!",
            "videoconvert", "!", "video/x-raw,format=I420", "!", "tee", "name=t",
            "t.", "!", "queue", "!", *enc.split(), f"location={out_1080}",
            "t.", "!", "queue", "!", "videoscale", "method=lanczos", "!",
            "video/x-raw,width=1280,height=720", "!", *enc.split(), f"location={out_720}"]


class Encoder:
    """Feed frames (uint8 H x W x 3) with write(); close() finishes both files."""

    def __init__(self, out_1080, out_720, fps, quality=24):
        self._outs = (out_1080, out_720)
        self._proc = subprocess.Popen(_pipeline(out_1080, out_720, fps, quality), stdin=subprocess.PIPE)

    def write(self, frame):
        self._proc.stdin.write(frame.tobytes())

    def close(self):
        self._proc.stdin.close()
        if self._proc.wait() != 0:
            raise RuntimeError("gst-launch-1.0 failed for " + self._outs[0])
        for path in self._outs:
            fix_serials(path)


def _crc_table():
    table = []
    for i in range(256):
        r = i << 24
        for _ in range(8):
            r = ((r << 1) ^ 0x04C11DB7) if r & 0x80000000 else (r << 1)
        table.append(r & 0xFFFFFFFF)
    return table


_CRC = _crc_table()


def _ogg_crc(data):
    crc = 0
    for b in data:
        crc = ((crc << 8) & 0xFFFFFFFF) ^ _CRC[((crc >> 24) & 0xFF) ^ b]
    return crc


def fix_serials(path):
    """Renumbers the logical streams 1, 2, ... in order of appearance and
    recomputes every page checksum."""
    data = bytearray(open(path, "rb").read())
    serials, pos = {}, 0
    while pos < len(data):
        if data[pos:pos + 4] != b"OggS":
            raise ValueError("not an Ogg page at %d in %s" % (pos, path))
        nseg = data[pos + 26]
        size = 27 + nseg + sum(data[pos + 27:pos + 27 + nseg])
        old = struct.unpack_from("<I", data, pos + 14)[0]
        struct.pack_into("<I", data, pos + 14, serials.setdefault(old, len(serials) + 1))
        struct.pack_into("<I", data, pos + 22, 0)
        struct.pack_into("<I", data, pos + 22, _ogg_crc(data[pos:pos + size]))
        pos += size
    open(path, "wb").write(bytes(data))
