// A static server for the built page on 127.0.0.1 (a free port), as `scripts/web --serve`
// serves it, that also keeps what it was asked for and what the page posted.
'use strict';
const fs = require('fs');
const http = require('http');
const path = require('path');

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript',
  '.css': 'text/css',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.png': 'image/png',
  '.webmanifest': 'application/manifest+json',
};

function serve(folder) {
  // Resolved, so that a folder given with `..` in it still contains the files asked for.
  const root = path.resolve(folder);
  const served = [];
  const posts = [];
  // Called at each post; each resolves its wait once enough posts are in.
  let onPost = [];
  const server = http.createServer((request, response) => {
    const url = new URL(request.url, 'http://127.0.0.1');
    if (request.method === 'POST') {
      let body = '';
      request.on('data', (chunk) => (body += chunk));
      request.on('end', () => {
        posts.push({ path: url.pathname, body });
        response.writeHead(204).end();
        onPost = onPost.filter((check) => !check());
      });
      return;
    }
    const name = url.pathname === '/' ? '/index.html' : url.pathname;
    const file = path.join(root, path.normalize(name));
    if (!file.startsWith(root) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
      response.writeHead(404).end();
      return;
    }
    const bytes = fs.readFileSync(file);
    served.push({ path: name, bytes: bytes.length });
    response.writeHead(200, {
      'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
      'Content-Length': bytes.length,
      'Cache-Control': 'no-cache',
    });
    response.end(bytes);
  });
  return new Promise((resolve) => {
    server.listen(0, '127.0.0.1', () => {
      resolve({
        origin: `http://127.0.0.1:${server.address().port}`,
        served,
        posts,
        // Resolves once `count` posts are in; fails after `timeout` ms without them.
        posted: (count, timeout) =>
          new Promise((resolve, reject) => {
            const timer = setTimeout(() => reject(new Error(`${posts.length} of ${count} posts in ${timeout} ms`)), timeout);
            const check = () => {
              if (posts.length < count) return false;
              clearTimeout(timer);
              resolve();
              return true;
            };
            if (!check()) onPost.push(check);
          }),
        close: () => new Promise((done) => server.close(done)),
      });
    });
  });
}

module.exports = { serve };
