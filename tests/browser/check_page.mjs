// Opens a generated page in Debian's headless Chromium and checks it.
//   node check_page.mjs PAGE [steps]
// Steps, run in the order given:
//   --click SELECTOR          --check SELECTOR           --uncheck SELECTOR
//   --fill SELECTOR TEXT      --select SELECTOR LABEL    (the option shown as LABEL)
//   --eval SCRIPT             (run in the page; a promise is awaited)
//   --wait-for SELECTOR       (until it is in the page)
//   --expect-text TEXT        --expect-visible SELECTOR  --expect-hidden SELECTOR
//   --expect-count SELECTOR N --title TEXT               --screenshot FILE
//   --viewport WIDTH HEIGHT   (the page's size in CSS pixels from then on)
// Every step waits for the state it needs or checks (an element to click, a text to show) for
// up to LIMIT_MS, never for a fixed time: a loaded machine only makes a good page slower.
//   --expect-true SCRIPT      (run in the page; its value must be true)
//   --lms                     (before the page loads: a SCORM 1.2 API object in the page that
//                             records its calls in window.lmsCalls, as an LMS would offer it)
// Exit status 0 when the page loads without a script error and every expectation holds; 1 with
// the reasons on stderr otherwise. Pages the page opens (popups) are watched for script errors
// too.
import { launchHeadlessBrowser } from './headless_browser.mjs';
import { pathToFileURL } from 'node:url';
import path from 'node:path';

const args = process.argv.slice(2);
if (args.length === 0) {
  console.error('usage: check_page.mjs PAGE [steps]');
  process.exit(2);
}
const page_path = path.resolve(args.shift());
// The steps that take two values; every other step takes one.
const TWO_VALUES = new Set(['--fill', '--select', '--expect-count', '--viewport']);
const steps = [];
let fakeLms = false;
while (args.length) {
  const flag = args.shift();
  if (flag === '--lms') {
    fakeLms = true;
    continue;
  }
  steps.push([flag, args.shift(), TWO_VALUES.has(flag) ? args.shift() : undefined]);
}

// How long a step may wait for its state; it only bounds a failure.
const LIMIT_MS = 60000;

// Waits until check() answers true; false when it still does not after LIMIT_MS.
async function eventually(check) {
  const end = Date.now() + LIMIT_MS;
  for (;;) {
    if (await check()) return true;
    if (Date.now() >= end) return false;
    await new Promise((r) => setTimeout(r, 50));
  }
}
// The API object of SCORM 1.2 that an LMS gives the page; every call is recorded.
const FAKE_LMS = `
window.lmsCalls = [];
(function () {
  function call(name, args, answer) { window.lmsCalls.push([name].concat(Array.from(args))); return answer; }
  window.API = {
    LMSInitialize: function () { return call('LMSInitialize', arguments, 'true'); },
    LMSSetValue: function () { return call('LMSSetValue', arguments, 'true'); },
    LMSGetValue: function () { return call('LMSGetValue', arguments, ''); },
    LMSCommit: function () { return call('LMSCommit', arguments, 'true'); },
    LMSFinish: function () { return call('LMSFinish', arguments, 'true'); },
    LMSGetLastError: function () { return '0'; },
    LMSGetErrorString: function () { return ''; },
    LMSGetDiagnostic: function () { return ''; }
  };
})();`;

const headless = await launchHeadlessBrowser();
const browser = headless.browser;
const failures = [];
try {
  const context = await browser.newContext();
  context.setDefaultTimeout(LIMIT_MS);
  context.setDefaultNavigationTimeout(LIMIT_MS);
  const watch = (p) => {
    headless.watchForCrash(p);
    p.on('pageerror', (e) => failures.push(`script error: ${e.message}`));
    p.on('console', (m) => { if (m.type() === 'error') failures.push(`console error: ${m.text()}`); });
    p.on('dialog', (d) => d.dismiss());
  };
  context.on('page', watch);
  if (fakeLms) await context.addInitScript(FAKE_LMS);
  const page = await context.newPage();
  await page.goto(pathToFileURL(page_path).href, { waitUntil: 'load' });
  for (const [flag, value, second] of steps) {
    switch (flag) {
      case '--click':
        await page.click(value, { timeout: LIMIT_MS });
        break;
      case '--check':
        await page.check(value, { timeout: LIMIT_MS });
        break;
      case '--uncheck':
        await page.uncheck(value, { timeout: LIMIT_MS });
        break;
      case '--fill':
        await page.fill(value, second, { timeout: LIMIT_MS });
        break;
      case '--select':
        await page.selectOption(value, { label: second }, { timeout: LIMIT_MS });
        break;
      case '--eval':
        await page.evaluate(value);
        break;
      case '--wait-for':
        await page.waitForSelector(value, { state: 'attached', timeout: LIMIT_MS });
        break;
      case '--expect-true':
        if ((await page.evaluate(value)) !== true) failures.push(`not true: ${value}`);
        break;
      case '--expect-hidden':
        if (!(await eventually(() => page.isHidden(value)))) failures.push(`not hidden: ${value}`);
        break;
      case '--expect-count': {
        const count = () => page.locator(value).count();
        if (!(await eventually(async () => (await count()) === Number(second)))) {
          failures.push(`${value}: ${await count()} found, not ${second}`);
        }
        break;
      }
      case '--expect-text': {
        const shown = async () =>
          (await page.evaluate(() => document.body ? document.body.innerText : '')).includes(value);
        if (!(await eventually(shown))) failures.push(`text not shown: ${value}`);
        break;
      }
      case '--expect-visible':
        if (!(await eventually(() => page.isVisible(value)))) failures.push(`not visible: ${value}`);
        break;
      case '--title': {
        if (!(await eventually(async () => (await page.title()) === value))) {
          failures.push(`title is "${await page.title()}", not "${value}"`);
        }
        break;
      }
      case '--viewport':
        await page.setViewportSize({ width: Number(value), height: Number(second) });
        break;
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
  await headless.close(failures);
}
if (failures.length) {
  for (const f of failures) console.error(f);
  process.exit(1);
}
console.log('page ok');
