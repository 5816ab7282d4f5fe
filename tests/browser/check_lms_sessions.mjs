// Runs the SCORM sample pages of one target browser in Debian's headless Chromium against a
// SCORM 1.2 run-time (scorm-again) as the learning-management system:
//   node check_lms_sessions.mjs FOLDER IE|NN [PAGE,PAGE...]
// (with the list of pages, only the cases of those pages)
// The LMS is a UTF-8 launcher page that creates the run-time as window.API, records every call
// with its result and time, and puts the course into a frame or opens it in a window. The pages
// are served without a character set, as by a server that does not know them: each must
// declare its own.
// The courses, each in a frame and in an opened window: the page given the SCORM interface, the
// frame file of a plain page, and the quiz page answered to a score in each band of its border
// scores (60 and 30: passed, completed, failed). In each the LMS gets LMSInitialize first, the
// raw score the page shows, the lesson status of that score, a session time of at least the
// time between LMSInitialize and the send, LMSCommit, and LMSFinish last; no call returns
// "false", the send button sends once and the buttons read right. A quiz window that the
// learner closes without sending suspends its session with the time spent.
// Exit status 0 when every case holds and no page has a script error; 1 with the reasons on
// stderr otherwise.
import { launchHeadlessBrowser } from './headless_browser.mjs';
import http from 'node:http';
import fs from 'node:fs/promises';
import path from 'node:path';
import { createRequire } from 'node:module';

const [folder, browserName, onlyPages] = process.argv.slice(2);
if (!folder || !['IE', 'NN'].includes(browserName)) {
  console.error('usage: check_lms_sessions.mjs FOLDER IE|NN [PAGE,PAGE...]');
  process.exit(2);
}
const SCORM_RUNTIME = createRequire(import.meta.url).resolve('scorm-again/scorm12/min');

const LMS_PAGE = `<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>学習管理システム</title>
<script src="/lms/scorm12.js"></script>
<script>
window.lmsCalls = [];
window.API = new Scorm12API({ logLevel: 4 });
['LMSInitialize', 'LMSFinish', 'LMSGetValue', 'LMSSetValue', 'LMSCommit'].forEach(function (name) {
  var call = window.API[name].bind(window.API);
  window.API[name] = function () {
    var args = Array.prototype.slice.call(arguments);
    var start = Date.now();
    var result = String(call.apply(null, args));
    lmsCalls.push({ name: name, args: args, result: result,
                    error: String(window.API.LMSGetLastError()), start: start, time: Date.now() });
    return result;
  };
});
var params = new URLSearchParams(location.search);
function lmsOpen() { window.open(params.get('page'), 'course'); }
</script></head><body>
<p>受講中のコース</p>
<button id="open" onclick="lmsOpen()">開く</button>
<script>
if (!params.has('popup')) document.write('<iframe id="course" width="800" height="500" src="' + params.get('page') + '"></iframe>');
</script>
</body></html>`;

const TYPES = { '.htm': 'text/html', '.asp': 'application/javascript', '.gif': 'image/gif', '.bmp': 'image/bmp' };
const server = http.createServer(async (req, res) => {
  const url = new URL(req.url, 'http://localhost');
  try {
    if (url.pathname === '/favicon.ico') {
      res.writeHead(204);
      res.end();
    } else if (url.pathname === '/lms.htm') {
      res.writeHead(200, { 'Content-Type': 'text/html; charset=utf-8' });
      res.end(LMS_PAGE);
    } else if (url.pathname === '/lms/scorm12.js') {
      res.writeHead(200, { 'Content-Type': 'application/javascript; charset=utf-8' });
      res.end(await fs.readFile(SCORM_RUNTIME));
    } else {
      const name = path.basename(decodeURIComponent(url.pathname));
      const body = await fs.readFile(path.join(folder, name));
      res.writeHead(200, { 'Content-Type': TYPES[path.extname(name)] || 'application/octet-stream' });
      res.end(body);
    }
  } catch {
    res.writeHead(404);
    res.end();
  }
});
await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
const base = `http://127.0.0.1:${server.address().port}/`;

// The band of a score by the quiz page's border scores.
const quizStatus = (points) => (points >= 60 ? 'passed' : points >= 30 ? 'completed' : 'failed');
// The answers that give the quiz page its score (10 points a question).
const ANSWERS = {
  q1: [['select', '#ID_KXA_S_0001', '東京']],
  q2: [['check', '#ID_KXA_L_000202 input']],
  q3: [['check', '#ID_KXA_L_000302 input'], ['check', '#ID_KXA_L_000304 input']],
  q4: [['fill', '#ID_KXA_S_0004', '富士山']],
  q5: [['fill', '#ID_KXA_S_0005', '４']],
  q9: [['select', '#ID_KXA_S_000901', '1'], ['select', '#ID_KXA_S_000902', '2'],
       ['select', '#ID_KXA_S_000903', '3']],
};
const answered = (...questions) => questions.flatMap((q) => ANSWERS[q]);

// A course: its page, the button that sends, the score the LMS must get (null: the one the
// quiz page shows, which must be points) and the answers given first.
const INTERFACE = { page: 'lesson.htm', send: '#KxaSendButton', points: 0, status: 'browsed' };
const FRAME_FILE = { page: 'content_Frame.htm', send: '#KxaSendButton', points: 0, status: 'browsed',
                     frameTitle: 'KX SCORM フレーム' };
const quiz = (points, answers) => ({ page: 'quiz.htm', send: '#KXA_SEND', end: '#KXA_END', points,
                                     status: quizStatus(points), answers });
const LEFT_QUIZ = { page: 'quiz.htm', send: '#KXA_SEND', leave: true, exit: 'suspend' };
const CASES = [
  ['page with the interface in a frame', INTERFACE, false],
  ['page with the interface in an opened window', INTERFACE, true],
  ['frame file in a frame', FRAME_FILE, false],
  ['frame file in an opened window', FRAME_FILE, true],
  ['quiz page below the lower border, in a frame', quiz(10, answered('q1')), false],
  ['quiz page on the lower border, in an opened window', quiz(30, answered('q1', 'q2', 'q4')), true],
  ['quiz page on the upper border, in a frame', quiz(60, answered('q1', 'q2', 'q3', 'q4', 'q5', 'q9')), false],
  ['quiz window closed without sending', LEFT_QUIZ, true],
];
// The least time a learner stays before sending, in milliseconds.
const STAY = 1200;

const failures = [];
const headless = await launchHeadlessBrowser();
const browser = headless.browser;

// Polls test until it gives a true value, for at most 20 s.
async function waitFor(what, test) {
  const deadline = Date.now() + 20000;
  for (;;) {
    const value = await test();
    if (value) return value;
    if (Date.now() > deadline) throw new Error(`timed out waiting for ${what}`);
    await new Promise((r) => setTimeout(r, 50));
  }
}

// The frame of any page of the context that holds selector.
async function frameWith(context, selector) {
  for (const p of context.pages()) {
    for (const f of p.frames()) {
      if (await f.$(selector).catch(() => null)) return f;
    }
  }
  return null;
}

// Seconds of a SCORM 1.2 time span; NaN when the text is none.
function timespanSeconds(text) {
  const m = /^(\d{2,4}):([0-5]\d):([0-5]\d)(\.\d{1,2})?$/.exec(text || '');
  return m ? Number(m[1]) * 3600 + Number(m[2]) * 60 + Number(m[3]) + Number(m[4] || 0) : NaN;
}

// What the recorded calls of one session must show; the reasons they do not. Values that the
// course does not name (undefined) must not be sent.
function checkSession(calls, { points, status, exit }) {
  const errors = [];
  const names = calls.map((c) => c.name);
  if (names[0] !== 'LMSInitialize' || names.lastIndexOf('LMSInitialize') !== 0) {
    errors.push(`LMSInitialize is not the first and only start: ${names.join(', ')}`);
  }
  for (const c of calls) {
    if (c.result === 'false') errors.push(`${c.name}(${c.args.join(', ')}) returned false, error ${c.error}`);
  }
  const values = {};
  // For each element, when the call before its last send had returned: the page read its clock
  // after that moment.
  const readAfter = {};
  calls.forEach((c, i) => {
    if (c.name === 'LMSSetValue') {
      values[c.args[0]] = c.args[1];
      readAfter[c.args[0]] = i > 0 ? calls[i - 1].time : c.start;
    }
  });
  const expected = { 'cmi.core.score.raw': points === undefined ? undefined : String(points),
                     'cmi.core.lesson_status': status, 'cmi.core.exit': exit };
  for (const [element, value] of Object.entries(expected)) {
    if (values[element] !== value) errors.push(`${element} ${values[element]}, not ${value}`);
  }
  const session = values['cmi.core.session_time'];
  const seconds = timespanSeconds(session);
  // Spent: from the moment LMSInitialize answered to the moment the call before the session
  // time's send returned. The page read its clock for the session time later than that, and
  // rounds up, so it can send no less; the moment of the send itself is no bound, because the
  // page may be held up between reading its clock and handing the value over.
  const spent = (readAfter['cmi.core.session_time'] - calls[0].time) / 1000;
  if (!(seconds >= spent && seconds * 1000 >= STAY)) {
    errors.push(`session time ${session} for ${spent} s spent`);
  }
  const lastSet = names.lastIndexOf('LMSSetValue');
  if (names.indexOf('LMSCommit', lastSet) < 0) errors.push(`no LMSCommit after the values: ${names.join(', ')}`);
  if (names[names.length - 1] !== 'LMSFinish') errors.push(`LMSFinish is not the last call: ${names.join(', ')}`);
  return errors;
}

async function runCase(name, course, popup) {
  const context = await browser.newContext();
  const errors = [];
  const watch = (p) => {
    headless.watchForCrash(p);
    p.on('pageerror', (e) => errors.push(`script error: ${e.message}`));
    p.on('console', (m) => { if (m.type() === 'error') errors.push(`console error: ${m.text()}`); });
    p.on('dialog', (d) => d.dismiss());
  };
  context.on('page', watch);
  try {
    const lms = await context.newPage();
    await lms.goto(`${base}lms.htm?${popup ? 'popup&' : ''}page=${course.page}`, { waitUntil: 'load' });
    if (popup) await lms.click('#open');
    const calls = async () => JSON.parse(await lms.evaluate(() => JSON.stringify(window.lmsCalls)));
    const started = await waitFor('the session to start', async () => (await calls())[0]);
    const frame = await waitFor('the send button', () => frameWith(context, course.send));
    await frame.waitForLoadState('load');

    if (course.send === '#KxaSendButton') {
      for (const [selector, caption] of [['#KxaSendButton', '終了して次へ'], ['#KxaCloseButton', '閉じる']]) {
        const value = await frame.getAttribute(selector, 'value');
        if (value !== caption) errors.push(`${selector} reads "${value}", not "${caption}"`);
      }
    }
    if (course.frameTitle) {
      const title = await frame.parentFrame().evaluate(() => document.title);
      if (title !== course.frameTitle) errors.push(`frame file title "${title}", not "${course.frameTitle}"`);
    }
    for (const [action, selector, value] of course.answers || []) {
      if (action === 'select') await frame.selectOption(selector, { label: value });
      else if (action === 'check') await frame.check(selector);
      else await frame.fill(selector, value);
    }
    if (course.end) {
      await frame.click(course.end);
      const shown = await waitFor('the score', () => frame.evaluate(() => {
        const box = document.getElementById('KXA_RESULT');
        const m = box && /得点: (\d+) \//.exec(box.textContent);
        return m && { points: Number(m[1]) };
      }));
      if (shown.points !== course.points) errors.push(`the page shows ${shown.points} points, not ${course.points}`);
    }
    // The learner stays a while before sending or leaving.
    await waitFor('the learner to stay', () => lms.evaluate(([t, stay]) => Date.now() - t >= stay, [started.time, STAY]));
    if (course.leave) await frame.page().close();
    else await frame.click(course.send);
    const sent = await waitFor('the session to finish', async () => {
      const c = await calls();
      return c.some((x) => x.name === 'LMSFinish') && c;
    });
    errors.push(...checkSession(sent, course));

    // The button sends once: disabled (Internet Explorer form, quiz page) or emptied (Netscape
    // form, which a second press must leave silent).
    if (course.leave) {
      // the window is gone
    } else if (course.send === '#KxaSendButton' && browserName === 'NN') {
      const value = await frame.getAttribute(course.send, 'value');
      if (value !== '') errors.push(`send button reads "${value}" after sending`);
      await frame.click(course.send);
      await frame.evaluate(() => new Promise((r) => requestAnimationFrame(() => setTimeout(r, 0))));
      if ((await calls()).length !== sent.length) errors.push('a second press sent again');
    } else if (!(await frame.isDisabled(course.send))) {
      errors.push('send button still enabled after sending');
    }
  } catch (e) {
    errors.push(String(e));
  } finally {
    await context.close();
  }
  for (const e of errors) failures.push(`${name}: ${e}`);
}

try {
  const only = onlyPages ? onlyPages.split(',') : null;
  for (const [name, course, popup] of CASES) {
    if (!only || only.includes(course.page)) await runCase(name, course, popup);
  }
} finally {
  await headless.close(failures);
  server.close();
}
if (failures.length) {
  for (const f of failures) console.error(f);
  process.exit(1);
}
console.log('lms sessions ok');
