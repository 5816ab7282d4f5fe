// The headless browser of the page checks: Debian's Chromium, what it writes on its stderr kept
// in a file of its own, so that a check that ends in a crash ("Target crashed", a page or the
// browser gone) or a browser that does not start tells the browser's own words on the cause
// beside its own reasons.
import { chromium } from 'playwright-core';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
// How many of the browser's last lines a crash is told with.
const TOLD_LINES = 200;

// The browser's last lines of its stderr, kept in file.
function browserSaid(file) {
  try {
    return readFileSync(file, 'utf8').split('\n').slice(-TOLD_LINES).join('\n').trim() || '(empty)';
  } catch {
    return '(nothing kept)';
  }
}

export async function launchHeadlessBrowser() {
  const folder = mkdtempSync(path.join(tmpdir(), 'kx-browser-'));
  const stderrFile = path.join(folder, 'stderr.txt');
  let browser;
  try {
    browser = await chromium.launch({
      executablePath: path.join(here, 'chromium_keeping_stderr.sh'),
      env: { ...process.env, KX_BROWSER_STDERR: stderrFile },
      // The shared memory of its processes in the temporary folder, not /dev/shm: a small
      // /dev/shm (a container's 64 MB) runs out with several browsers at once and the renderer
      // crashes. Debian's launcher adds the flag of its own accord only where it can read the
      // room in /dev/shm, which it cannot where /dev/shm is mounted twice.
      args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-dev-shm-usage',
             '--disable-background-networking', '--disable-component-update', '--disable-sync'],
    });
  } catch (e) {
    // The launch's failure tells the browser's own words, read before their folder goes.
    const said = browserSaid(stderrFile);
    rmSync(folder, { recursive: true, force: true });
    if (e instanceof Error) e.message += `\nthe browser did not start; its stderr:\n${said}`;
    throw e;
  }
  let crashed = false, closing = false;
  // A browser gone before the check closed it.
  browser.on('disconnected', () => { if (!closing) crashed = true; });
  return {
    browser,
    // Marks a page that crashed (its 'crash' event), to be told with the browser's words.
    watchForCrash(page) {
      page.on('crash', () => { crashed = true; });
    },
    // Closes the browser; reasons, the check's failures, get the browser's last stderr lines
    // where the browser or a page crashed.
    async close(reasons) {
      closing = true;
      await browser.close().catch(() => {});
      if (crashed || reasons.some((r) => /crash/i.test(r))) {
        reasons.push(`the browser crashed; its stderr:\n${browserSaid(stderrFile)}`);
      }
      rmSync(folder, { recursive: true, force: true });
    },
  };
}
