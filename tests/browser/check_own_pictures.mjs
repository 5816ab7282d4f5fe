// Opens the pages that folders of saved materials list in Debian's headless Chromium and checks
// the picture each shows.
//   node check_own_pictures.mjs FOLDER...
// Each FOLDER holds pictures.txt, one line "PAGE WIDTH" for each page: the page must show
// exactly one figure whose file name starts with "pic", loaded and WIDTH pixels wide (the
// materials' pictures are told apart by their widths). Exit status 0 when every page does; 1
// with the reasons on stderr otherwise.
import { launchHeadlessBrowser } from './headless_browser.mjs';
import { pathToFileURL } from 'node:url';
import { readFileSync } from 'node:fs';
import path from 'node:path';

const folders = process.argv.slice(2);
if (folders.length === 0) {
  console.error('usage: check_own_pictures.mjs FOLDER...');
  process.exit(2);
}
// How long a page may take to load its pictures; it only bounds a failure.
const LIMIT_MS = 60000;

const headless = await launchHeadlessBrowser();
const browser = headless.browser;
const failures = [];
let checked = 0;
try {
  const context = await browser.newContext();
  context.setDefaultTimeout(LIMIT_MS);
  context.setDefaultNavigationTimeout(LIMIT_MS);
  context.on('page', (p) => {
    headless.watchForCrash(p);
    p.on('dialog', (d) => d.dismiss());
  });
  const page = await context.newPage();
  for (const folder of folders) {
    const lines = readFileSync(path.join(folder, 'pictures.txt'), 'utf8').split('\n').filter((l) => l.trim());
    for (const line of lines) {
      const [name, width] = line.trim().split(/\s+/);
      const where = path.join(folder, name);
      await page.goto(pathToFileURL(where).href, { waitUntil: 'load' });
      const shown = await page.evaluate(() =>
        Array.from(document.images)
          .filter((i) => decodeURIComponent(i.src.split('/').pop()).startsWith('pic'))
          .map((i) => ({ src: i.src.split('/').pop(), complete: i.complete, width: i.naturalWidth })));
      ++checked;
      if (shown.length !== 1) {
        failures.push(`${where}: ${shown.length} pictures shown`);
      } else if (!shown[0].complete || shown[0].width !== Number(width)) {
        failures.push(`${where}: ${shown[0].src} is ${shown[0].width} pixels wide, not ${width}`);
      }
    }
  }
} finally {
  await headless.close(failures);
}
if (checked === 0) failures.push('no page listed');
if (failures.length) {
  console.error(failures.join('\n'));
  process.exit(1);
}
console.log(`${checked} pages show their own pictures`);
