#!/usr/bin/env bash
# Makes resources/alert.mp3: a spoken Mandarin notice, MPEG-2 Layer III, 16 kHz mono,
# 16 kbit/s CBR, exactly 169 frames of 72 bytes (12168 bytes, about 6.1 s), no tags.
#
# Generation-time tools only (not needed to build the program):
#   apt-get install -y espeak-ng lame sox python3
# The output is repeatable for given tool versions (espeak-ng 1.51, SoX 14.4.2, LAME 3.100).
#
# Usage: tools/make_alert_clip.sh [output.mp3]
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
out="${1:-$here/../resources/alert.mp3}"

readonly text="有新线报了，请注意查看。有新线报了，请注意查看。"
readonly voice="cmn-latn-pinyin" # Mandarin; reads characters through pinyin with tones
readonly words_per_minute=185
readonly rate=16000
readonly frames=169
readonly samples_per_frame=576
readonly lead_in_samples=1920 # 0.12 s of silence before the voice
# lame delays its output by about 1105 samples; keep the voice clear of the cut at the end.
readonly max_voice_samples=$((frames * samples_per_frame - lead_in_samples - 2 * 1105))

for tool in espeak-ng sox soxi lame python3; do
    command -v "$tool" >/dev/null || { echo "missing tool: $tool" >&2; exit 1; }
done

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

espeak-ng -v "$voice" -s "$words_per_minute" -w "$work/speech.wav" "$text"

# Trim silence at both ends, resample to 16 kHz mono and normalise to -1 dBFS.
sox -R "$work/speech.wav" -r "$rate" -c 1 -b 16 "$work/voice.wav" \
    silence 1 0.01 0.5% reverse silence 1 0.01 0.5% reverse gain -n -1

voice_samples="$(soxi -s "$work/voice.wav")"
if ((voice_samples > max_voice_samples)); then
    echo "spoken notice too long: $voice_samples samples, at most $max_voice_samples" >&2
    exit 1
fi

# Lead-in, then silence up to exactly the clip's length; the encoder delay makes lame
# emit a frame or two more than needed, which are cut below.
tail_samples=$((frames * samples_per_frame - lead_in_samples - voice_samples))
sox -R "$work/voice.wav" "$work/fitted.wav" pad "${lead_in_samples}s" "${tail_samples}s"

# -t: no Xing/Info frame; lame adds no ID3 tag unless tag fields are given.
lame --silent -t --cbr -b 16 --resample 16 -m m --noreplaygain -q 2 \
    "$work/fitted.wav" "$work/encoded.mp3"

python3 - "$work/encoded.mp3" "$work/cut.mp3" "$work/clean.mp3" "$frames" <<'PY'
import sys

src, cut_path, clean_path, wanted = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4])
data = open(src, "rb").read()
FRAME = 72
SIDE_INFO_END = 4 + 9  # header, then MPEG-2 mono side information


def is_clip_frame(header):
    # MPEG-2, Layer III, no CRC, 16 kbit/s, 16 kHz, no padding, mono.
    return (len(header) == 4 and header[0] == 0xFF and header[1] == 0xF3
            and header[2] & 0xFE == 0x28 and header[3] & 0xC0 == 0xC0)


def cut_frames():
    pos = 0
    if data[:3] == b"ID3":  # skip a leading ID3v2 tag, should one appear
        size = 0
        for b in data[6:10]:
            size = (size << 7) | (b & 0x7F)
        pos = 10 + size
    frames = []
    while len(frames) < wanted:
        frame = data[pos:pos + FRAME]
        if not is_clip_frame(frame[:4]):
            sys.exit(f"no clip frame at offset {pos} after {len(frames)} frames")
        if not (b"Xing" in frame or b"Info" in frame):
            frames.append(frame)
        pos += FRAME
    return frames


def clear_ancillary(frames):
    """Zero the main-data bytes no granule uses (lame fills them with its name)."""
    area = FRAME - SIDE_INFO_END
    stream = bytearray(b"".join(f[SIDE_INFO_END:] for f in frames))
    used = bytearray(len(stream))
    for k, f in enumerate(frames):
        main_data_begin = f[4]
        part2_3_length = (f[5] & 0x7F) << 5 | f[6] >> 3  # after 1 private bit
        start = k * area - main_data_begin
        end = start + (part2_3_length + 7) // 8
        if start < 0 or end > len(stream):
            sys.exit(f"frame {k}: main data outside the clip")
        used[start:end] = b"\1" * (end - start)
    for i, in_use in enumerate(used):
        if not in_use:
            stream[i] = 0
    return [f[:SIDE_INFO_END] + bytes(stream[k * area:(k + 1) * area])
            for k, f in enumerate(frames)]


frames = cut_frames()
clean = b"".join(clear_ancillary(frames))
for marker in (b"ID3", b"TAG", b"Xing", b"Info", b"LAME", b"APETAGEX"):
    if marker in clean:
        sys.exit(f"clip contains {marker!r}")
open(cut_path, "wb").write(b"".join(frames))
open(clean_path, "wb").write(clean)
PY

# Clearing unused bytes must not change a single decoded sample.
lame --silent --decode "$work/cut.mp3" "$work/cut.wav"
lame --silent --decode "$work/clean.mp3" "$work/clean.wav"
cmp -s "$work/cut.wav" "$work/clean.wav" || { echo "cleaning changed the audio" >&2; exit 1; }

cp "$work/clean.mp3" "$out"
echo "$out: $(stat -c %s "$out") bytes, $frames frames"
