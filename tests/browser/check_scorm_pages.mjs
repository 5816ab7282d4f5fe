// Checks the SCORM sample pages of one target browser in Debian's headless Chromium, served over
// HTTP from their folder beside a fake LMS page whose API object records every call:
//   node check_scorm_pages.mjs FOLDER IE|NN
// Three cases: the page given the interface inside a frame of the LMS page, the same page in a
// window the LMS page opened, and the frame file of a plain page inside a frame of the LMS page.
// In each the session starts when the page has loaded, the send button sends the score, the
// session time and the status, commits and finishes, and a second press sends nothing.
// Exit status 0 when every case holds and no page has a script error; 1 with the reasons on
// stderr otherwise.
import { chromium } from 'playwright-core';
import http from 'node:http';
import fs from 'node:fs/promises';
import path from 'node:path';

const [folder, browserName] = process.argv.slice(2);
if (!folder || !['IE', 'NN'].includes(browserName)) {
  console.error('usage: check_scorm_pages.mjs FOLDER IE|NN');
  process.exit(2);
}

// The fake LMS: an API object of SCORM 1.2 that records its calls, and the content in a frame
// or in a window it opens.
const LMS_PAGE = `<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>LMS</title><script>
window.lmsCalls = [];
function lmsCall(name, args, answer) { lmsCalls.push([name].concat(Array.from(args))); return answer; }
window.API = {
  LMSInitialize: function () { return lmsCall('LMSInitialize', arguments, 'true'); },
  LMSSetValue: function () { return lmsCall('LMSSetValue', arguments, 'true'); },
  LMSGetValue: function () { return lmsCall('LMSGetValue', arguments, ''); },
  LMSCommit: function () { return lmsCall('LMSCommit', arguments, 'true'); },
  LMSFinish: function () { return lmsCall('LMSFinish', arguments, 'true'); },
  LMSGetLastError: function () { return '0'; },
  LMSGetErrorString: function () { return ''; },
  LMSGetDiagnostic: function () { return ''; }
};
var params = new URLSearchParams(location.search);
function lmsOpen() { window.open(params.get('page'), 'content'); }
</script></head><body>
<button id="open" onclick="lmsOpen()">open</button>
<script>
if (!params.has('popup')) document.write('<iframe id="content" width="800" height="400" src="' + params.get('page') + '"></iframe>');
</script>
</body></html>`;

// The frame file and the CMI page name no character set: the server gives the one of the pages
// (code page 932) as a Japanese site does.
const TYPES = { '.htm': 'text/html; charset=Shift_JIS', '.asp': 'application/javascript' };
const server = http.createServer(async (req, res) => {
  const url = new URL(req.url, 'http://localhost');
  if (url.pathname === '/favicon.ico') {
    res.writeHead(204);
    res.end();
    return;
  }
  if (url.pathname === '/lms.htm') {
    res.writeHead(200, { 'Content-Type': 'text/html; charset=utf-8' });
    res.end(LMS_PAGE);
    return;
  }
  try {
    const name = path.basename(decodeURIComponent(url.pathname));
    const body = await fs.readFile(path.join(folder, name));
    res.writeHead(200, { 'Content-Type': TYPES[path.extname(name)] || 'application/octet-stream' });
    res.end(body);
  } catch {
    res.writeHead(404);
    res.end();
  }
});
await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
const base = `http://127.0.0.1:${server.address().port}/`;

const EXPECTED_SEND = [
  ['LMSSetValue', 'cmi.core.score.raw', '0'],
  ['LMSSetValue', 'cmi.core.session_time', '00:00:00'],
  ['LMSSetValue', 'cmi.core.lesson_status', 'browsed'],
  ['LMSCommit', ''],
  ['LMSFinish', ''],
];

const failures = [];
const browser = await chromium.launch({
  executablePath: '/usr/bin/chromium',
  args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
         '--disable-background-networking', '--disable-component-update', '--disable-sync'],
});

async function waitFor(what, test) {
  for (let i = 0; i < 100; i++) {
    const value = await test();
    if (value) return value;
    await new Promise((r) => setTimeout(r, 50));
  }
  throw new Error(`timed out waiting for ${what}`);
}

// The frame of any page of the context that holds the send button.
async function sendButtonFrame(context) {
  for (const p of context.pages()) {
    for (const f of p.frames()) {
      if (await f.$('#KxaSendButton').catch(() => null)) return f;
    }
  }
  return null;
}

async function runCase(name, lmsUrl, popup) {
  const context = await browser.newContext();
  const errors = [];
  const watch = (p) => {
    p.on('pageerror', (e) => errors.push(`script error: ${e.message}`));
    p.on('console', (m) => { if (m.type() === 'error') errors.push(`console error: ${m.text()}`); });
    p.on('dialog', (d) => d.dismiss());
  };
  context.on('page', watch);
  try {
    const lms = await context.newPage();
    await lms.goto(base + lmsUrl, { waitUntil: 'load' });
    if (popup) await lms.click('#open');
    const calls = () => lms.evaluate(() => JSON.stringify(window.lmsCalls));
    await waitFor('the session to start', async () => (await calls()) !== '[]');
    const frame = await waitFor('the send button', () => sendButtonFrame(context));
    await frame.waitForLoadState('load');
    const started = JSON.parse(await calls());
    if (JSON.stringify(started) !== JSON.stringify([['LMSInitialize', '']])) {
      errors.push(`after load: ${JSON.stringify(started)}`);
    }
    const caption = await frame.getAttribute('#KxaSendButton', 'value');
    if (caption !== '終了して次へ') errors.push(`send button caption "${caption}"`);
    await frame.click('#KxaSendButton');
    const expected = JSON.stringify([['LMSInitialize', '']].concat(EXPECTED_SEND));
    await waitFor('the result to be sent', async () => (await calls()) === expected).catch(async () => {
      errors.push(`after send: ${await calls()}`);
    });
    // The button sends once: disabled in the Internet Explorer form, emptied in the Netscape one.
    if (browserName === 'IE') {
      if (!(await frame.isDisabled('#KxaSendButton'))) errors.push('send button still enabled');
    } else {
      const value = await frame.getAttribute('#KxaSendButton', 'value');
      if (value !== '') errors.push(`send button value "${value}" after sending`);
      await frame.click('#KxaSendButton');
      await new Promise((r) => setTimeout(r, 200));
      if ((await calls()) !== expected) errors.push(`second press sent: ${await calls()}`);
    }
  } catch (e) {
    errors.push(String(e));
  } finally {
    await context.close();
  }
  for (const e of errors) failures.push(`${name}: ${e}`);
}

try {
  await runCase('page in a frame', 'lms.htm?page=lesson.htm', false);
  await runCase('page in an opened window', 'lms.htm?popup&page=lesson.htm', true);
  await runCase('frame file in a frame', 'lms.htm?page=content_Frame.htm', false);
} finally {
  await browser.close();
  server.close();
}
if (failures.length) {
  for (const f of failures) console.error(f);
  process.exit(1);
}
console.log('scorm pages ok');
