// Opens a generated page in Debian's headless Chromium and checks it.
//   node check_page.mjs PAGE [--click SELECTOR]... [--expect-text TEXT]... [--expect-visible SELECTOR]...
//                            [--title TEXT] [--screenshot FILE]
// Steps run in the order given. Exit status 0 when the page loads without a script error and
// every expectation holds; 1 with the reasons on stderr otherwise.
import { chromium } from 'playwright-core';
import { pathToFileURL } from 'node:url';
import path from 'node:path';

const args = process.argv.slice(2);
if (args.length === 0) {
  console.error('usage: check_page.mjs PAGE [steps]');
  process.exit(2);
}
const page_path = path.resolve(args.shift());
const steps = [];
while (args.length) {
  const flag = args.shift();
  steps.push([flag, args.shift()]);
}

const browser = await chromium.launch({
  executablePath: '/usr/bin/chromium',
  args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
         '--disable-background-networking', '--disable-component-update', '--disable-sync'],
});
const failures = [];
try {
  const page = await browser.newPage();
  page.on('pageerror', (e) => failures.push(`script error: ${e.message}`));
  page.on('console', (m) => { if (m.type() === 'error') failures.push(`console error: ${m.text()}`); });
  page.on('dialog', (d) => d.dismiss());
  await page.goto(pathToFileURL(page_path).href, { waitUntil: 'load' });
  for (const [flag, value] of steps) {
    switch (flag) {
      case '--click':
        await page.click(value, { timeout: 5000 });
        break;
      case '--expect-text': {
        const body = await page.evaluate(() => document.body ? document.body.innerText : '');
        if (!body.includes(value)) failures.push(`text not shown: ${value}`);
        break;
      }
      case '--expect-visible':
        if (!(await page.isVisible(value))) failures.push(`not visible: ${value}`);
        break;
      case '--title': {
        const title = await page.title();
        if (title !== value) failures.push(`title is "${title}", not "${value}"`);
        break;
      }
      case '--screenshot':
        await page.screenshot({ path: value, fullPage: true });
        break;
      default:
        failures.push(`unknown step ${flag}`);
    }
  }
} catch (e) {
  failures.push(String(e));
} finally {
  await browser.close();
}
if (failures.length) {
  for (const f of failures) console.error(f);
  process.exit(1);
}
console.log('page ok');
