// KXAuthor page run-time, script version 31004: the source of "KXAuthorIE31004.asp" and
// "KXAuthorNN31004.asp".
//
// Built like the page template (resources/pages/KXAuthor-template.htm): lines that begin with
// "IE|" or "NN|" go into one of the two files only; the result is code page 932 with CR LF line
// ends, which the pages (Shift_JIS) load as their script. Standard DOM and script only, so that
// both files run in every current browser.
//
// Structure:
//   kxaLoad() / kxaUnLoad()  the body's load and unload scripts of every scripted page;
//   kxa.settings             the material settings, read once from the hidden fields (KXA_...)
//                            that the material settings sections write;
//   clickHint(id)            opens or closes the hint text with that element id;
//   kxaEnd(), kxaSend(), kxaAbort(), kxaLogon()
//                            the scoring, send and abort buttons and the P2P log-on;
//   kxaAddAnswer(answer)     the hook of the answer forms: an answer registers an object with
//                            judge() -> { points: n, correct: true/false } (and optionally
//                            show(result) and reset()); the scoring adds up their points.
// Nothing here throws on a page that lacks a field: a missing setting takes its default.

IE|var KXA_BROWSER = 0;
NN|var KXA_BROWSER = 1;
var KXA_SCRIPT_VERSION = 31004;

// Lesson statuses by their 1-based number on the page (SCORM 1.2 vocabulary).
var KXA_LESSON_STATUS = ["passed", "completed", "failed", "incomplete", "browsed"];

var KXA_TEXT = {
    timeLeft: "残り時間 ",
    timeUp: "制限時間になりました。解答を採点します。",
    score: "得点: ",
    points: " 点",
    of: " / ",
    sent: "解答を送信しました。",
    abortQuestion: "解答を中断しますか?",
    aborted: "解答を中断しました。",
    noUser: "ユーザー名を入力してください。",
    badUser: "このユーザー名では学習できません。"
};

var kxa = {
    settings: null,
    loaded: false,
    finished: false,
    answers: [],
    timer: null,
    deadline: 0,
    scorm: null
};

// ---- Settings -------------------------------------------------------------------------------

function kxaField(id) {
    var element = document.getElementById(id);
    return element && typeof element.value === "string" ? element.value : null;
}

// Text from its character codes separated by commas ("54,48" is "60").
function kxaDecodeCharCodes(codes) {
    if (!codes) return "";
    var parts = codes.split(",");
    var text = "";
    for (var i = 0; i < parts.length; i++) {
        var code = parseInt(parts[i], 10);
        if (!isNaN(code) && code > 0) text += String.fromCharCode(code);
    }
    return text;
}

function kxaNumber(text, fallback) {
    var value = parseInt(text, 10);
    return isNaN(value) ? fallback : value;
}

// Seconds of "hh:mm:ss"; -1 when the text is no time.
function kxaSeconds(text) {
    var parts = text.split(":");
    if (parts.length !== 3) return -1;
    var seconds = 0;
    for (var i = 0; i < 3; i++) {
        var value = parseInt(parts[i], 10);
        if (isNaN(value) || value < 0) return -1;
        seconds = seconds * 60 + value;
    }
    return seconds;
}

function kxaReadSettings() {
    var timeLimit = kxaField("KXA_TIME_LIMIT");
    return {
        title: document.title,
        fileTitle: kxaField("KXA_NAME2") || "",
        codedTitle: kxaField("KXA_NAME3") || "",
        borderScore1: kxaNumber(kxaDecodeCharCodes(kxaField("KXA_BORDER_POINT1")), 0),
        borderScore2: kxaNumber(kxaDecodeCharCodes(kxaField("KXA_BORDER_POINT2")), 0),
        timeLimit: timeLimit === null ? -1 : kxaSeconds(kxaDecodeCharCodes(timeLimit)),
        statuses: [
            kxaNumber(kxaDecodeCharCodes(kxaField("KXA_STATUS1")), 1),
            kxaNumber(kxaDecodeCharCodes(kxaField("KXA_STATUS2")), 1),
            kxaNumber(kxaDecodeCharCodes(kxaField("KXA_STATUS3")), 1)
        ],
        showResults: kxaField("KXA_STATUS_DISP") === "1",
        scorm: kxaField("KXA_STATUS_SCORM") === "1",
        perfectScore: kxaNumber(kxaField("KXA_PERFECT_SCORE"), 0),
        saveAnswerDetails: kxaField("KXA_ANSWER_SEND") === "1",
        repeatControl: kxaNumber(kxaField("KXA_CONTROL_OPTION"), 0),
        bodyColor: kxaField("KXA_BODY_COLOR") || "",
        bodyImage: kxaField("KXA_BODY_IMAGE") || "",
        nextMaterial: kxaField("KXA_P2P_CHAIN_HTML") || "",
        dbComputer: kxaField("KXA_P2P_DB_COMPUTER") || "",
        dbUser: kxaField("KXA_P2P_DB_USER") || "",
        materialId: kxaField("KXA_P2P_CONTENTS_NUMBER") || "",
        userNameCheck: kxaField("KXA_P2P_ENABLE") === "1",
        userNamePrefix: kxaField("KXA_P2P_PREFIX") || "",
        dbEngine: kxaNumber(kxaField("KXA_P2P_DB_ENGINE"), 0),
        creationTime: kxaNumber(kxaField("KXA_CONTENTS_TIME"), 0),
        scriptVersion: kxaNumber(kxaField("KXA_SCRIPT_VERSION"), KXA_SCRIPT_VERSION),
        projectType: kxaNumber(kxaField("KXA_STANDARD_TYPE"), -1),
        allowRerun: kxaField("KXA_P2P_REPEAT") === "1"
    };
}

// ---- Load and unload --------------------------------------------------------------------------

function kxaLoad() {
    if (kxa.loaded) return;
    kxa.loaded = true;
    kxa.settings = kxaReadSettings();
    if (kxa.settings.scorm) kxaScormStart();
    if (kxa.settings.timeLimit > 0) kxaStartTimer(kxa.settings.timeLimit);
    for (var i = 0; i < kxa.answers.length; i++) {
        if (kxa.answers[i].reset) kxa.answers[i].reset();
    }
}

function kxaUnLoad() {
    kxaStopTimer();
    if (kxa.scorm && !kxa.finished) {
        kxaScormSet("cmi.core.exit", "suspend");
        kxaScormFinish();
    }
}

// Browsers that no longer run unload handlers still give the page a pagehide event.
window.addEventListener("pagehide", function () { kxaUnLoad(); });

// ---- Hints ------------------------------------------------------------------------------------

function clickHint(id) {
    var text = document.getElementById(id);
    if (text) text.hidden = !text.hidden;
}

// ---- Time limit -------------------------------------------------------------------------------

function kxaTwoDigits(value) { return (value < 10 ? "0" : "") + value; }

function kxaShowTimeLeft(seconds) {
    var timer = document.getElementById("KXA_TIMER");
    if (!timer) return;
    timer.hidden = false;
    timer.textContent = KXA_TEXT.timeLeft + kxaTwoDigits(Math.floor(seconds / 3600)) + ":" +
        kxaTwoDigits(Math.floor(seconds / 60) % 60) + ":" + kxaTwoDigits(seconds % 60);
}

function kxaStartTimer(seconds) {
    kxa.deadline = new Date().getTime() + seconds * 1000;
    kxaShowTimeLeft(seconds);
    kxa.timer = window.setInterval(kxaTick, 250);
}

function kxaStopTimer() {
    if (kxa.timer !== null) window.clearInterval(kxa.timer);
    kxa.timer = null;
}

function kxaTick() {
    var left = Math.max(0, Math.ceil((kxa.deadline - new Date().getTime()) / 1000));
    kxaShowTimeLeft(left);
    if (left > 0) return;
    kxaStopTimer();
    window.alert(KXA_TEXT.timeUp);
    kxaEnd();
    kxaSend();
}

// ---- Scoring and the buttons ------------------------------------------------------------------

function kxaAddAnswer(answer) { kxa.answers.push(answer); }

// The points of every registered answer, judged now.
function kxaScore() {
    var result = { points: 0, perfect: kxa.settings ? kxa.settings.perfectScore : 0, answers: [] };
    for (var i = 0; i < kxa.answers.length; i++) {
        var judged = kxa.answers[i].judge();
        result.answers.push(judged);
        result.points += judged.points;
        if (kxa.answers[i].show) kxa.answers[i].show(judged);
    }
    return result;
}

// The 1-based lesson status of a score, by the border scores.
function kxaLessonStatus(points) {
    var s = kxa.settings;
    if (points >= s.borderScore1) return s.statuses[0];
    if (points >= s.borderScore2) return s.statuses[1];
    return s.statuses[2];
}

function kxaShowResult(result) {
    var box = document.getElementById("KXA_RESULT");
    if (!box) return;
    box.textContent = KXA_TEXT.score + result.points + KXA_TEXT.of + result.perfect + KXA_TEXT.points;
    box.hidden = false;
}

function kxaSetButtons(enabled) {
    var ids = ["KXA_END", "KXA_SEND", "KXA_ABORT"];
    for (var i = 0; i < ids.length; i++) {
        var button = document.getElementById(ids[i]);
        if (button) button.disabled = !enabled;
    }
}

function kxaEnd() {
    if (!kxa.loaded || kxa.finished) return;
    var result = kxaScore();
    if (kxa.settings.showResults) kxaShowResult(result);
}

function kxaSend() {
    if (!kxa.loaded || kxa.finished) return;
    var result = kxaScore();
    kxa.finished = true;
    kxaStopTimer();
    kxaSetButtons(false);
    if (kxa.scorm) {
        kxaScormSet("cmi.core.score.raw", String(result.points));
        kxaScormSet("cmi.core.lesson_status", KXA_LESSON_STATUS[kxaLessonStatus(result.points) - 1]);
        kxaScormFinish();
    }
    var end = document.getElementById("KXA_P2P_END");
    if (end) {
        end.hidden = false;
    } else if (kxa.settings.nextMaterial) {
        window.location.href = kxa.settings.nextMaterial;
    } else {
        kxaShowResultText(KXA_TEXT.sent);
    }
}

function kxaAbort() {
    if (!kxa.loaded || kxa.finished) return;
    if (!window.confirm(KXA_TEXT.abortQuestion)) return;
    kxa.finished = true;
    kxaStopTimer();
    kxaSetButtons(false);
    if (kxa.scorm) {
        kxaScormSet("cmi.core.lesson_status", "incomplete");
        kxaScormSet("cmi.core.exit", "suspend");
        kxaScormFinish();
    }
    kxaShowResultText(KXA_TEXT.aborted);
}

function kxaShowResultText(text) {
    var box = document.getElementById("KXA_RESULT");
    if (box) {
        box.textContent = text;
        box.hidden = false;
    } else {
        window.alert(text);
    }
}

// ---- P2P log-on -------------------------------------------------------------------------------

function kxaLogon() {
    var user = kxaField("KXA_LOGON_USER") || "";
    if (user === "") {
        window.alert(KXA_TEXT.noUser);
        return;
    }
    var s = kxa.settings || kxaReadSettings();
    if (s.userNameCheck && user.indexOf(s.userNamePrefix) !== 0) {
        window.alert(KXA_TEXT.badUser);
        return;
    }
    var logon = document.getElementById("KXA_P2P_LOGON");
    if (logon) logon.hidden = true;
    var form = document.getElementById("KXA_FORM");
    if (form) form.style.display = "";
}

// ---- SCORM run-time (1.2) -----------------------------------------------------------------------

function kxaFindScormApi(start) {
    var win = start;
    for (var depth = 0; win && depth < 8; depth++) {
        try {
            if (win.API) return win.API;
        } catch (e) {
            return null;  // a frame of another origin
        }
        if (win.parent === win) break;
        win = win.parent;
    }
    return null;
}

function kxaScormStart() {
    kxa.scorm = kxaFindScormApi(window) || (window.opener ? kxaFindScormApi(window.opener) : null);
    if (kxa.scorm) kxa.scorm.LMSInitialize("");
}

function kxaScormSet(name, value) {
    if (kxa.scorm) kxa.scorm.LMSSetValue(name, value);
}

function kxaScormFinish() {
    if (!kxa.scorm) return;
    kxa.scorm.LMSCommit("");
    kxa.scorm.LMSFinish("");
    kxa.scorm = null;
}
