#!/usr/bin/env node
// Draws Gulpo's icon (the round purple face on the belt-orange background) from one description of
// its shapes and writes it as PNG files, and for the desktop also as SVG.
//   node make-icons.js OUTPUT_DIR                 the page's home-screen icons, icon-192.png and
//                                                 icon-512.png: full-bleed, with the face inside
//                                                 the central 80 %, so they also serve as maskable
//   node make-icons.js --desktop OUTPUT_DIR NAME  the desktop's, on a rounded tile with
//                                                 transparent corners, as an icon theme lays them
//                                                 out: hicolor/NxN/apps/NAME.png at each size,
//                                                 then hicolor/scalable/apps/NAME.svg
'use strict';
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');

const PAGE_SIZES = [192, 512];
const DESKTOP_SIZES = [16, 22, 24, 32, 48, 64, 128, 256, 512];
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

// A fill is a colour or a vertical gradient from `top` to `bottom`, held at its ends.
const BACKGROUND = { from: [255, 190, 92], to: [255, 128, 66], top: 0, bottom: 1 };
// The character's purple: its skin 0xA98BF2 shading to 0x9274E6.
const SKIN = { from: [188, 164, 248], to: [146, 116, 230], top: 0.3, bottom: 0.85 };
const circle = (cx, cy, r, fill) => ({ kind: 'ellipse', cx, cy, rx: r, ry: r, fill });

// The face in the unit square, (0, 0) top-left, back to front, over the background.
const FACE = [
  { kind: 'ellipse', cx: 0.5, cy: 0.93, rx: 0.36, ry: 0.1, fill: [214, 96, 48] }, // the shadow
  circle(0.5, 0.55, 0.33, SKIN), // the body
  ...[-1, 1].flatMap((side) => [
    // cheek
    { kind: 'ellipse', cx: 0.5 + side * 0.2, cy: 0.63, rx: 0.06, ry: 0.04, fill: [255, 150, 150] },
    circle(0.5 + side * 0.12, 0.45, 0.075, [255, 255, 255]), // eye
    circle(0.5 + side * 0.12 + 0.01, 0.465, 0.04, [40, 36, 48]), // pupil
    circle(0.5 + side * 0.12 + 0.025, 0.45, 0.013, [255, 255, 255]), // its glint
  ]),
  // The smile: the part of a ring below a line.
  { kind: 'smile', cx: 0.5, cy: 0.58, inner: 0.1, outer: 0.135, below: 0.6, fill: [70, 40, 50] },
];

// The tile the icon is cut to: the page's fills its square (the platform cuts its own shape), the
// desktop's has rounded corners.
const PAGE_TILE = { corner: 0 };
const DESKTOP_TILE = { corner: 0.2 };

const mix = (a, b, t) => a.map((v, i) => v + (b[i] - v) * t);
const clamp01 = (t) => Math.min(1, Math.max(0, t));

function colourAt(fill, y) {
  if (Array.isArray(fill)) return fill;
  return mix(fill.from, fill.to, clamp01((y - fill.top) / (fill.bottom - fill.top)));
}

function contains(shape, x, y) {
  if (shape.kind === 'ellipse') {
    return ((x - shape.cx) / shape.rx) ** 2 + ((y - shape.cy) / shape.ry) ** 2 <= 1;
  }
  const r = Math.hypot(x - shape.cx, y - shape.cy);
  return y > shape.below && r > shape.inner && r < shape.outer;
}

function inTile(tile, x, y) {
  const inset = 0.5 - tile.corner;
  const dx = Math.max(Math.abs(x - 0.5) - inset, 0);
  const dy = Math.max(Math.abs(y - 0.5) - inset, 0);
  return dx * dx + dy * dy <= tile.corner * tile.corner;
}

// The colour of one point of the unit square, or null outside the tile.
function paint(tile, x, y) {
  if (!inTile(tile, x, y)) return null;
  let colour = colourAt(BACKGROUND, y);
  for (const shape of FACE) if (contains(shape, x, y)) colour = colourAt(shape.fill, y);
  return colour;
}

// Each pixel is the mean of the samples inside the tile, its alpha the share of them.
function draw(size, tile) {
  const rgba = Buffer.alloc(size * size * 4);
  for (let py = 0; py < size; py++) {
    for (let px = 0; px < size; px++) {
      let sum = [0, 0, 0];
      let covered = 0;
      for (let sy = 0; sy < SAMPLES; sy++) {
        for (let sx = 0; sx < SAMPLES; sx++) {
          const x = (px + (sx + 0.5) / SAMPLES) / size;
          const c = paint(tile, x, (py + (sy + 0.5) / SAMPLES) / size);
          if (c) {
            sum = sum.map((v, i) => v + c[i]);
            covered++;
          }
        }
      }
      const i = (py * size + px) * 4;
      if (covered) sum.forEach((v, k) => (rgba[i + k] = Math.round(v / covered)));
      rgba[i + 3] = Math.round((255 * covered) / (SAMPLES * SAMPLES));
    }
  }
  return encodePng(size, rgba);
}

// The same shapes as SVG, on a 100-unit square.
function drawSvg(tile) {
  const u = (v) => +(v * 100).toFixed(2);
  const hex = (c) => '#' + c.map((v) => Math.round(v).toString(16).padStart(2, '0')).join('');
  const defs = [];
  const paintOf = (fill) => {
    if (Array.isArray(fill)) return hex(fill);
    const id = `fill${defs.length}`;
    defs.push(
      `<linearGradient id="${id}" gradientUnits="userSpaceOnUse" ` +
        `x1="0" y1="${u(fill.top)}" x2="0" y2="${u(fill.bottom)}">` +
        `<stop offset="0" stop-color="${hex(fill.from)}"/>` +
        `<stop offset="1" stop-color="${hex(fill.to)}"/></linearGradient>`,
    );
    return `url(#${id})`;
  };
  const element = (shape) => {
    if (shape.kind === 'ellipse') {
      const { cx, cy, rx, ry } = shape;
      const fill = paintOf(shape.fill);
      return `<ellipse cx="${u(cx)}" cy="${u(cy)}" rx="${u(rx)}" ry="${u(ry)}" fill="${fill}"/>`;
    }
    const { cx, cy, inner, outer, below } = shape;
    const band = `<rect y="${u(below)}" width="100" height="${u(1 - below)}"/>`;
    defs.push(`<clipPath id="below">${band}</clipPath>`);
    return (
      `<circle cx="${u(cx)}" cy="${u(cy)}" r="${u((inner + outer) / 2)}" fill="none" ` +
      `stroke="${paintOf(shape.fill)}" stroke-width="${u(outer - inner)}" clip-path="url(#below)"/>`
    );
  };
  const background = `<rect width="100" height="100" fill="${paintOf(BACKGROUND)}"/>`;
  const body = [background, ...FACE.map(element)];
  return [
    '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 100 100" width="512" height="512">',
    `<defs><clipPath id="tile"><rect width="100" height="100" rx="${u(tile.corner)}"/></clipPath>`,
    ...defs,
    '</defs>',
    '<g clip-path="url(#tile)">',
    ...body,
    '</g>',
    '</svg>',
    '',
  ].join('\n');
}

function writeFile(file, data) {
  fs.mkdirSync(path.dirname(file), { recursive: true });
  fs.writeFileSync(file, data);
}

const args = process.argv.slice(2);
if (args.length === 1 && !args[0].startsWith('-')) {
  for (const size of PAGE_SIZES) {
    writeFile(path.join(args[0], `icon-${size}.png`), draw(size, PAGE_TILE));
  }
} else if (args.length === 3 && args[0] === '--desktop') {
  const [, out, name] = args;
  for (const size of DESKTOP_SIZES) {
    const file = path.join(out, 'hicolor', `${size}x${size}`, 'apps', `${name}.png`);
    writeFile(file, draw(size, DESKTOP_TILE));
  }
  writeFile(path.join(out, 'hicolor', 'scalable', 'apps', `${name}.svg`), drawSvg(DESKTOP_TILE));
} else {
  console.error('usage: node make-icons.js OUTPUT_DIR');
  console.error('       node make-icons.js --desktop OUTPUT_DIR NAME');
  process.exit(2);
}
