// A browser that does not start: the check's failure tells the browser's own words on why, which
// went to the file the browser's stderr is kept in.
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { launchHeadlessBrowser } from './headless_browser.mjs';

const folder = mkdtempSync(path.join(tmpdir(), 'kx-launch-'));
const browser = path.join(folder, 'browser.sh');
const words = 'kx-test-browser: cannot open the shared memory of its processes';
writeFileSync(browser, `#!/bin/sh\necho '${words}' >&2\nexit 1\n`, { mode: 0o755 });
process.env.KX_BROWSER_PROGRAM = browser;
let failure = null;
try {
  const launched = await launchHeadlessBrowser();
  await launched.close([]);
} catch (e) {
  failure = e;
} finally {
  rmSync(folder, { recursive: true, force: true });
}
if (failure === null) {
  console.error('the browser started');
  process.exit(1);
}
if (!String(failure.message).includes(words)) {
  console.error(`the failure does not tell the browser's words:\n${failure.message}`);
  process.exit(1);
}
console.log('the launch failure tells the browser\'s words');
