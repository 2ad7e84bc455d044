// Lays out the web build's site folder from its files: every file of the
// release in a folder named by the release (the project's version and the
// start of a hash of the files), so that no name of one release is another
// release's, whatever a host or a browser keeps; beside it only the page,
// whose addresses it rewrites into that folder (with preloads of what its
// first picture needs, so that they come in one round trip), and the service
// worker, told the release's name and files.
//   node tools/web-release.mjs <files folder> <site folder> <version>
// The files folder holds index.html, sw.js, the page's other files and
// files.json, the list of files the page loads into the program's file
// system, which is written again with each file's size.
import { createHash } from 'node:crypto';
import { cpSync, mkdirSync, readdirSync, readFileSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';

const [from, to, version] = process.argv.slice(2);
if (!version) {
  console.error('usage: node tools/web-release.mjs <files folder> <site folder> <version>');
  process.exit(2);
}

// At the site's root, beside the release's folder.
const ROOT_FILES = new Set(['index.html', 'sw.js', 'favicon.ico']);
// Fetched by the page only where it needs them.
const LATER = new Set(['asyncify.js', 'mixer.js', 'velmora-asyncify.wasm']);

const names = readdirSync(from).filter((n) => statSync(join(from, n)).isFile()).sort();
const sizes = Object.fromEntries(names.map((n) => [n, statSync(join(from, n)).size]));
const list = JSON.parse(readFileSync(join(from, 'files.json'), 'utf8'));
const files = {
  files: list.map((n) => {
    if (!(n in sizes)) throw new Error(`files.json names ${n}, which is not there`);
    return [n, sizes[n]];
  }),
  modules: { 'velmora.wasm': sizes['velmora.wasm'], 'velmora-asyncify.wasm': sizes['velmora-asyncify.wasm'] },
};
const filesJson = `${JSON.stringify(files)}\n`;

const hash = createHash('sha256');
for (const n of names) hash.update(`${n}\0`).update(n === 'files.json' ? filesJson : readFileSync(join(from, n)));
const release = `${version}-${hash.digest('hex').slice(0, 8)}`;
const released = names.filter((n) => !ROOT_FILES.has(n) || n === 'favicon.ico');

rmSync(to, { recursive: true, force: true });
mkdirSync(join(to, release), { recursive: true });
for (const n of released) cpSync(join(from, n), join(to, release, n));
writeFileSync(join(to, release, 'files.json'), filesJson);
if (names.includes('favicon.ico')) cpSync(join(from, 'favicon.ico'), join(to, 'favicon.ico'));

// The page: each relative address into the release's folder.
let page = readFileSync(join(from, 'index.html'), 'utf8').replace(
  /\b(src|href)="(?![a-z][a-z0-9+.-]*:|\/|#)([^"]+)"/gi,
  (_, attribute, address) => `${attribute}="${release}/${address}"`,
);
const scripts = released.filter((n) => n.endsWith('.js') && !LATER.has(n) && n !== 'velmora.js');
const preloads = [
  ...scripts.map((n) => `<link rel="modulepreload" href="${release}/${n}">`),
  ...['files.json', 'velmora.res', 'glyphs.bin'].map((n) => `<link rel="preload" href="${release}/${n}" as="fetch" crossorigin>`),
].join('\n');
if (!page.includes('</head>')) throw new Error('index.html has no </head>');
page = page.replace('</head>', `${preloads}\n</head>`);
writeFileSync(join(to, 'index.html'), page);

const worker = readFileSync(join(from, 'sw.js'), 'utf8')
  .replace(/^const RELEASE = .*$/m, `const RELEASE = ${JSON.stringify(release)};`)
  .replace(/^const FILES = .*$/m, `const FILES = ${JSON.stringify(released)};`);
if (!worker.includes(JSON.stringify(release))) throw new Error('sw.js has no line for the release');
writeFileSync(join(to, 'sw.js'), worker);
console.log(release);
