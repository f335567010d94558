#!/usr/bin/env node
// Draws the home-screen icons of the page (Gulpo's round purple face on the belt-orange background)
// and writes them as PNG files: node make-icons.js OUTPUT_DIR. Full-bleed, with the face inside
// the central 80 %, so the icons also serve as maskable icons.
'use strict';
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');

const SIZES = [192, 512];
const SAMPLES = 4; // per axis, for smooth edges

const CRC_TABLE = (() => {
  const table = new Uint32Array(256);
  for (let n = 0; n < 256; n++) {
    let c = n;
    for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    table[n] = c >>> 0;
  }
  return table;
})();

function crc32(bytes) {
  let c = 0xffffffff;
  for (const b of bytes) c = CRC_TABLE[(c ^ b) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}

function chunk(type, data) {
  const head = Buffer.alloc(8);
  head.writeUInt32BE(data.length, 0);
  head.write(type, 4, 'ascii');
  const crc = Buffer.alloc(4);
  crc.writeUInt32BE(crc32(Buffer.concat([head.subarray(4), data])), 0);
  return Buffer.concat([head, data, crc]);
}

function encodePng(size, rgba) {
  const header = Buffer.alloc(13);
  header.writeUInt32BE(size, 0);
  header.writeUInt32BE(size, 4);
  header[8] = 8; // bits per channel
  header[9] = 6; // RGBA
  const rows = Buffer.alloc(size * (size * 4 + 1));
  for (let y = 0; y < size; y++) {
    rows[y * (size * 4 + 1)] = 0; // no filter
    rgba.copy(rows, y * (size * 4 + 1) + 1, y * size * 4, (y + 1) * size * 4);
  }
  return Buffer.concat([
    Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    chunk('IHDR', header),
    chunk('IDAT', zlib.deflateSync(rows, { level: 9 })),
    chunk('IEND', Buffer.alloc(0)),
  ]);
}

const mix = (a, b, t) => a.map((v, i) => v + (b[i] - v) * t);
const inCircle = (x, y, cx, cy, r) => (x - cx) ** 2 + (y - cy) ** 2 <= r * r;
const inEllipse = (x, y, cx, cy, rx, ry) => ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1;

// The colour of one point of the unit square, (0, 0) top-left; painted back to front.
function paint(x, y) {
  let colour = mix([255, 190, 92], [255, 128, 66], y); // background
  if (inEllipse(x, y, 0.5, 0.93, 0.36, 0.1)) colour = [214, 96, 48]; // shadow under the body
  if (inCircle(x, y, 0.5, 0.55, 0.33)) {
    // The body, in the character's purple (its skin 0xA98BF2 shading to 0x9274E6).
    colour = mix([188, 164, 248], [146, 116, 230], Math.max(0, (y - 0.3) / 0.55));
  }
  for (const side of [-1, 1]) {
    if (inEllipse(x, y, 0.5 + side * 0.2, 0.63, 0.06, 0.04)) colour = [255, 150, 150]; // cheek
    if (inCircle(x, y, 0.5 + side * 0.12, 0.45, 0.075)) colour = [255, 255, 255]; // eye
    if (inCircle(x, y, 0.5 + side * 0.12 + 0.01, 0.465, 0.04)) colour = [40, 36, 48]; // pupil
    if (inCircle(x, y, 0.5 + side * 0.12 + 0.025, 0.45, 0.013)) colour = [255, 255, 255];
  }
  // The smile: the lower half of a ring.
  const mouth = Math.hypot(x - 0.5, y - 0.58);
  if (y > 0.6 && mouth > 0.1 && mouth < 0.135) colour = [70, 40, 50];
  return colour;
}

function draw(size) {
  const rgba = Buffer.alloc(size * size * 4);
  for (let py = 0; py < size; py++) {
    for (let px = 0; px < size; px++) {
      let sum = [0, 0, 0];
      for (let sy = 0; sy < SAMPLES; sy++) {
        for (let sx = 0; sx < SAMPLES; sx++) {
          const c = paint((px + (sx + 0.5) / SAMPLES) / size, (py + (sy + 0.5) / SAMPLES) / size);
          sum = sum.map((v, i) => v + c[i]);
        }
      }
      const i = (py * size + px) * 4;
      sum.forEach((v, k) => (rgba[i + k] = Math.round(v / (SAMPLES * SAMPLES))));
      rgba[i + 3] = 255;
    }
  }
  return encodePng(size, rgba);
}

const out = process.argv[2];
if (!out) {
  console.error('usage: node make-icons.js OUTPUT_DIR');
  process.exit(2);
}
fs.mkdirSync(out, { recursive: true });
for (const size of SIZES) fs.writeFileSync(path.join(out, `icon-${size}.png`), draw(size));
