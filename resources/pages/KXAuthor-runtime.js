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
//   kxaFindAnswers()         registers the answers of the page's answer forms (on load): each
//                            is found by its controls, judged against its key, scored from
//                            its score fields, shows its comments and sets its question's mark;
//   kxaLinkOutput(file, value)
//                            the output of a page opened from a hyperlink answer; that page
//                            hands it back with window.opener.postMessage({ kxaOutputFile:
//                            file, value: value }, "*").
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
    badUser: "このユーザー名では学習できません。",
    right: "正解",
    wrong: "不正解"
};

var kxa = {
    settings: null,
    loaded: false,
    finished: false,
    answers: [],
    timer: null,
    deadline: 0,
    scorm: null,
    sessionStart: 0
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
    kxaFindAnswers();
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

// Whether element shows anything: text other than white space, or an element other than a
// line break (a picture, a link with a picture, ...).
function kxaHasContent(element) {
    return /\S/.test(element.textContent) || element.querySelector(":not(br)") !== null;
}

// A hint left empty opens no empty box.
function clickHint(id) {
    var text = document.getElementById(id);
    if (text && (kxaHasContent(text) || !text.hidden)) text.hidden = !text.hidden;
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
    kxaShowMarks(result.answers);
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

// ---- Answer forms ---------------------------------------------------------------------------
// Answer nnnn of the page: its controls carry the S id "ID_KXA_S_nnnn" (one control) or
// "ID_KXA_S_nnnnii" (one per candidate, click area, position or list of a matching answer, in
// page order); its key is the row of hidden fields with the id
// "ID_KXA_A_nnnn"; its points the hidden fields named "ID_KXA_P_nnnn" (character codes, one per
// correct candidate or the question's points); its comments the ".kxa-answer-comment" elements
// "ID_KXA_C_nnnnkk". Its mark is the question's right/wrong mark, the last ".kxa-mark" before it.

// The page writer adds this to a candidate number (with its position) when it hides it.
var KXA_VALUE_OFFSET3 = 29;
var KXA_ID_PREFIX = "ID_KXA_S_";

// The number hidden at group position of a string of random digits.
function kxaRevealNumber(text, position) {
    return parseInt(text.substr(2 * position, 3), 10) - position - KXA_VALUE_OFFSET3;
}

// The value of the first element with that name; "" when there is none.
function kxaNamedValue(name) {
    var elements = document.getElementsByName(name);
    return elements.length ? elements[0].value : "";
}

function kxaReadKey(number) {
    var id = "ID_KXA_A_" + number;
    var rows = document.querySelectorAll('input[id="' + id + '"]');
    var key = { values: [], className: "", perfect: "", file: null, sn: -1 };
    for (var i = 0; i < rows.length; i++) key.values.push(rows[i].value);
    if (!rows.length) return key;
    key.sn = kxaNumber(rows[0].getAttribute("data-sn"), -1);
    key.file = rows[0].getAttribute("name");
    if (KXA_BROWSER === 1) {
        key.className = kxaNamedValue(id + "C");
        key.perfect = kxaNamedValue(id + "D");
    } else {
        key.className = rows[0].getAttribute("class") || "";
        key.perfect = rows[0].getAttribute("class2") || "";
    }
    return key;
}

function kxaReadPoints(number) {
    var fields = document.getElementsByName("ID_KXA_P_" + number);
    var result = { entries: [], fromOutput: false };
    for (var i = 0; i < fields.length; i++) {
        result.entries.push(kxaNumber(kxaDecodeCharCodes(fields[i].value), 0));
        if (fields[i].getAttribute("class") === "C_KXA_POINT_TYPE") result.fromOutput = true;
    }
    return result;
}

function kxaSum(numbers) {
    var sum = 0;
    for (var i = 0; i < numbers.length; i++) sum += numbers[i];
    return sum;
}

// The points of the j-th correct value: its own entry when there is one per value, else the one.
function kxaPointsOf(entries, j) {
    if (!entries.length) return 0;
    return entries.length > 1 && j < entries.length ? entries[j] : entries[0];
}

// The text with full-width digits, point and minus made plain, and blanks cut at both ends.
function kxaPlainText(text) {
    return text.replace(/[\uFF10-\uFF19]/g, function (c) {
        return String.fromCharCode(c.charCodeAt(0) - 0xFF10 + 48);
    }).replace(/[\uFF0E]/g, ".").replace(/[\uFF0D\u2212]/g, "-").replace(/^[\s\u3000]+|[\s\u3000]+$/g, "");
}

// Which key texts a typed text matches: with C_KXA_PERFECT it must equal one, else contain it;
// with C_KXA_MATCH it must contain every one; C_KXA_NOCASE ignores the letter case.
function kxaMatchTexts(typed, texts, className, perfect) {
    var all = className === "C_KXA_MATCH" || className === "C_KXA_MATCH_AND_NOCASE";
    var nocase = className === "C_KXA_NOCASE" || className === "C_KXA_MATCH_AND_NOCASE";
    var exact = perfect === "C_KXA_PERFECT" && !all;
    var given = kxaPlainText(typed);
    if (nocase) given = given.toLowerCase();
    var matched = [];
    for (var i = 0; given !== "" && i < texts.length; i++) {
        var text = kxaPlainText(texts[i]);
        if (nocase) text = text.toLowerCase();
        if (text !== "" && (exact ? given === text : given.indexOf(text) >= 0)) matched.push(i);
    }
    return { all: all, matched: matched,
             correct: all ? texts.length > 0 && matched.length === texts.length : matched.length > 0 };
}

var KXA_NUMBER = /^-?(\d+\.?\d*|\.\d+)$/;
var KXA_RANGE = /^(-?(?:\d+\.?\d*|\.\d+))-(-?(?:\d+\.?\d*|\.\d+))$/;

// The index of the first range "lower-upper" that holds the typed number; -1 when none does.
function kxaMatchRange(typed, ranges) {
    var text = kxaPlainText(typed);
    if (!KXA_NUMBER.test(text)) return -1;
    var value = parseFloat(text);
    for (var i = 0; i < ranges.length; i++) {
        var range = KXA_RANGE.exec(kxaPlainText(ranges[i]));
        if (range && parseFloat(range[1]) <= value && value <= parseFloat(range[2])) return i;
    }
    return -1;
}

// The kind of an answer by its first control.
function kxaAnswerKind(control) {
    var tag = control.tagName.toLowerCase();
    if (tag === "select") {
        var listClass = control.getAttribute("class");
        if (listClass === "C_KXA_INPUT_TURN") return "order";
        if (listClass === "C_KXA_INPUT_MATCH") return "match";
        return "combo";
    }
    if (tag === "textarea") return "send";
    if (tag === "a") return "link";
    if (control.type === "checkbox" && control.parentNode &&
        (" " + control.parentNode.className + " ").indexOf(" kxa-area ") >= 0) return "click";
    if (control.type === "radio" || control.type === "checkbox") return "choice";
    var className = KXA_BROWSER === 1 ? kxaNamedValue(control.id + "C") : control.getAttribute("class");
    return className === "C_KXA_INPUT_RANGE" ? "range" : "input";
}

// The right/wrong mark of the question that holds element: the last mark before it.
function kxaMarkBefore(element) {
    var marks = document.querySelectorAll(".kxa-mark");
    var mark = null;
    for (var i = 0; i < marks.length; i++) {
        if (!(marks[i].compareDocumentPosition(element) & Node.DOCUMENT_POSITION_FOLLOWING)) break;
        mark = marks[i];
    }
    return mark;
}

function kxaMakeAnswer(number, controls) {
    var answer = {
        number: number,
        kind: kxaAnswerKind(controls[0]),
        controls: controls,
        key: kxaReadKey(number),
        points: kxaReadPoints(number),
        comments: Array.prototype.slice.call(
            document.querySelectorAll('.kxa-answer-comment[id^="ID_KXA_C_' + number + '"]')),
        mark: kxaMarkBefore(controls[0]),
        output: null,
        judgings: 0
    };
    answer.judge = function () { return kxaJudge(answer); };
    answer.show = function (judged) { kxaShowComments(answer, judged); };
    answer.reset = function () { kxaResetAnswer(answer); };
    return answer;
}

// The 1-based numbers of the correct candidates, revealed from the key.
function kxaCorrectNumbers(key) {
    var numbers = [];
    for (var j = 0; j < key.values.length; j++) numbers.push(kxaRevealNumber(key.values[j], key.sn + j));
    return numbers;
}

// The key's texts, decoded from their character codes.
function kxaKeyTexts(key) {
    var texts = [];
    for (var j = 0; j < key.values.length; j++) texts.push(kxaDecodeCharCodes(key.values[j]));
    return texts;
}

// The order the position lists give: the candidate number of each position as two digits
// ("00" for a position left empty), as the key holds correct orders.
function kxaGivenOrder(lists) {
    var order = "";
    for (var i = 0; i < lists.length; i++) order += kxaTwoDigits(Math.max(0, lists[i].selectedIndex));
    return order;
}

// The combinations the rows of a matching answer's lists give, as the key holds them: the
// 0-based candidate number chosen in each group, two digits each. A row with a list left empty
// gives none.
function kxaGivenCombinations(lists) {
    var groups = kxaNumber(lists[0].getAttribute("kxa_match_col"), lists.length);
    var given = [];
    for (var row = 0; groups > 0 && (row + 1) * groups <= lists.length; row++) {
        var combination = "";
        for (var g = 0; g < groups; g++) {
            var index = lists[row * groups + g].selectedIndex;  // option k is candidate k
            if (index <= 0) {
                combination = null;
                break;
            }
            combination += kxaTwoDigits(index - 1);
        }
        if (combination !== null) given.push(combination);
    }
    return given;
}

// True when given holds every text exactly once and nothing else.
function kxaSameSet(given, texts) {
    if (given.length !== texts.length) return false;
    for (var i = 0; i < texts.length; i++) {
        if (given.indexOf(texts[i]) < 0 || given.indexOf(texts[i]) !== given.lastIndexOf(texts[i])) return false;
    }
    return true;
}

function kxaJudge(answer) {
    var key = answer.key;
    var entries = answer.points.entries;
    var judged = { points: 0, correct: false, open: false, chosen: [] };
    var texts, match, j;
    switch (answer.kind) {
        case "combo": {
            var index = answer.controls[0].selectedIndex;  // option k is candidate k
            j = kxaCorrectNumbers(key).indexOf(index);
            if (index > 0) judged.chosen.push(index - 1);
            judged.correct = index > 0 && j >= 0;
            if (judged.correct) judged.points = kxaPointsOf(entries, j);
            break;
        }
        case "choice":
        case "click": {  // the areas clicked on, like the boxes checked
            var correct = kxaCorrectNumbers(key);
            for (var k = 0; k < answer.controls.length; k++) {
                if (answer.controls[k].checked) judged.chosen.push(k);
            }
            judged.correct = judged.chosen.length === correct.length;
            for (j = 0; judged.correct && j < judged.chosen.length; j++) {
                judged.correct = correct.indexOf(judged.chosen[j] + 1) >= 0;
            }
            if (judged.correct) judged.points = kxaSum(entries);
            break;
        }
        case "input":
        case "link": {
            if (answer.kind === "link" && answer.points.fromOutput) {
                var score = answer.output === null ? NaN : parseInt(kxaPlainText(answer.output), 10);
                judged.points = isNaN(score) ? 0 : Math.max(0, score);
                judged.correct = !isNaN(score) && judged.points >= kxaPointsOf(entries, 0);
                break;
            }
            texts = kxaKeyTexts(key);
            var typed = answer.kind === "link" ? (answer.output || "") : answer.controls[0].value;
            match = kxaMatchTexts(typed, texts, key.className, key.perfect);
            judged.correct = match.correct;
            if (match.correct) judged.points = match.all ? kxaSum(entries) : kxaPointsOf(entries, match.matched[0]);
            break;
        }
        case "range": {
            texts = kxaKeyTexts(key);
            j = kxaMatchRange(answer.controls[0].value, texts);
            judged.correct = j >= 0;
            if (judged.correct) judged.points = kxaPointsOf(entries, j);
            break;
        }
        case "order": {  // the order must be one of the correct orders
            j = kxaKeyTexts(key).indexOf(kxaGivenOrder(answer.controls));
            judged.correct = j >= 0;
            if (judged.correct) judged.points = kxaPointsOf(entries, j);
            break;
        }
        case "match": {
            // One row: its combination must be a correct one. With C_KXA_MATCH a row per correct
            // combination: together they must give every correct combination.
            texts = kxaKeyTexts(key);
            var given = kxaGivenCombinations(answer.controls);
            if (key.className === "C_KXA_MATCH") {
                judged.correct = texts.length > 0 && kxaSameSet(given, texts);
                if (judged.correct) judged.points = kxaSum(entries);
            } else {
                j = given.length ? texts.indexOf(given[0]) : -1;
                judged.correct = j >= 0;
                if (judged.correct) judged.points = kxaPointsOf(entries, j);
            }
            break;
        }
        default:  // an answer-sending answer: its points stay open
            judged.open = true;
    }
    return judged;
}

// Comments show once the answer is judged (the second time with data-first "0"): a combo box,
// choice or click answer shows those of the chosen candidates, the other forms their one
// comment. A candidate without a comment has an empty row, which shows nothing.
function kxaShowComments(answer, judged) {
    answer.judgings++;
    var perCandidate = answer.kind === "combo" || answer.kind === "choice" || answer.kind === "click";
    for (var k = 0; k < answer.comments.length; k++) {
        var comment = answer.comments[k];
        var due = answer.judgings >= (comment.getAttribute("data-first") === "0" ? 2 : 1);
        var wanted = perCandidate ? judged.chosen.indexOf(k) >= 0 : k === 0;
        comment.hidden = judged.open || !due || !wanted || !kxaHasContent(comment);
    }
}

function kxaResetAnswer(answer) {
    for (var i = 0; i < answer.controls.length; i++) {
        var control = answer.controls[i];
        if (control.tagName.toLowerCase() === "select") {
            control.selectedIndex = 0;
        } else if (control.type === "radio" || control.type === "checkbox") {
            control.checked = false;
        } else if (control.tagName.toLowerCase() !== "a") {
            control.value = "";
            var max = kxaNumber(control.getAttribute("data-max"), 0);
            if (max > 0) control.maxLength = max;
        }
    }
    answer.output = null;
    answer.judgings = 0;
    for (var k = 0; k < answer.comments.length; k++) answer.comments[k].hidden = true;
}

// Registers every answer form of the page, in page order.
function kxaFindAnswers() {
    var found = document.querySelectorAll('[id^="' + KXA_ID_PREFIX + '"], [name^="' + KXA_ID_PREFIX + '"]');
    var numbers = [];
    var controls = {};
    for (var i = 0; i < found.length; i++) {
        var control = found[i];
        if (control.type === "hidden") continue;
        var id = control.id.indexOf(KXA_ID_PREFIX) === 0 ? control.id : control.getAttribute("name");
        var number = id.substr(KXA_ID_PREFIX.length, 4);
        if (!controls[number]) {
            controls[number] = [];
            numbers.push(number);
        }
        controls[number].push(control);
    }
    for (var j = 0; j < numbers.length; j++) kxaAddAnswer(kxaMakeAnswer(numbers[j], controls[numbers[j]]));
}

// Sets each question's mark: right when every judged answer under it is right.
function kxaShowMarks(judgedList) {
    var marks = [];
    var right = [];
    for (var i = 0; i < kxa.answers.length; i++) {
        var mark = kxa.answers[i].mark;
        if (!mark || judgedList[i].open) continue;
        var at = marks.indexOf(mark);
        if (at < 0) {
            at = marks.length;
            marks.push(mark);
            right.push(true);
        }
        right[at] = right[at] && judgedList[i].correct;
    }
    for (var j = 0; j < marks.length; j++) kxaSetMark(marks[j], right[j]);
}

function kxaSetMark(mark, right) {
    var image = right ? "KXAMaru.gif" : "KXABatu.gif";
    var text = right ? KXA_TEXT.right : KXA_TEXT.wrong;
    mark.className = "kxa-mark " + (right ? "kxa-right" : "kxa-wrong");
    if (mark.tagName.toLowerCase() === "img") {
        mark.src = image;
        mark.alt = text;
        return;
    }
    var img = document.createElement("img");
    img.src = image;
    img.alt = text;
    img.width = 18;
    img.height = 15;
    mark.textContent = "";
    mark.appendChild(img);
}

// The output of a page opened from a hyperlink answer: the answer text, or the points when the
// answer's score comes from its output.
function kxaLinkOutput(file, value) {
    for (var i = 0; i < kxa.answers.length; i++) {
        var answer = kxa.answers[i];
        if (answer.kind !== "link" || (answer.key.file || "") !== file) continue;
        answer.output = value;
        answer.controls[0].className = "kxa-answered";
    }
}

window.addEventListener("message", function (event) {
    var data = event.data;
    if (data && typeof data === "object" && typeof data.kxaOutputFile === "string") {
        kxaLinkOutput(data.kxaOutputFile, data.value === undefined ? "" : String(data.value));
    }
});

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
// The session starts when the LMS answers LMSInitialize and ends with LMSFinish; the time in
// between is the session time, measured here and sent before every commit.

// The API object on start or one of its parents; null when there is none. A window of another
// origin is passed over.
function kxaFindScormApiFrom(start) {
    var win = start;
    for (var depth = 0; win && depth < 8; depth++) {
        try {
            if (win.API) return win.API;
        } catch (e) {
            // a frame of another origin: go on with its parent
        }
        if (win.parent === win) break;
        win = win.parent;
    }
    return null;
}

// The opener of a window; null when there is none or it cannot be read.
function kxaOpenerOf(win) {
    try {
        return win.opener || null;
    } catch (e) {
        return null;
    }
}

// The LMS's API object as the SCORM 1.2 run-time environment finds it: this window and its
// parents, then the window that opened this one, then the one that opened the top window (a
// frame set that the LMS opened), each with its parents. null when there is none.
function kxaFindScormApi() {
    var api = kxaFindScormApiFrom(window);
    var openers = [kxaOpenerOf(window)];
    try {
        openers.push(kxaOpenerOf(window.top));
    } catch (e) {
        // the top window is of another origin
    }
    for (var i = 0; !api && i < openers.length; i++) {
        if (openers[i]) api = kxaFindScormApiFrom(openers[i]);
    }
    return api;
}

// A session time in the SCORM 1.2 form HHHH:MM:SS.SS, of milliseconds rounded up to hundredths
// of a second; the longest is 9999:59:59.99.
function kxaSessionTime(milliseconds) {
    var hundredths = Math.min(Math.max(0, Math.ceil(milliseconds / 10)), 10000 * 360000 - 1);
    var hours = String(Math.floor(hundredths / 360000));
    while (hours.length < 4) hours = "0" + hours;
    return hours + ":" + kxaTwoDigits(Math.floor(hundredths / 6000) % 60) + ":" +
        kxaTwoDigits(Math.floor(hundredths / 100) % 60) + "." + kxaTwoDigits(hundredths % 100);
}

function kxaScormStart() {
    var api = kxaFindScormApi();
    if (!api) return;
    var started = new Date().getTime();
    if (String(api.LMSInitialize("")) !== "true") return;
    kxa.scorm = api;
    kxa.sessionStart = started;
}

function kxaScormSet(name, value) {
    if (kxa.scorm) kxa.scorm.LMSSetValue(name, value);
}

// Sends the time of the session so far and commits.
function kxaScormCommit() {
    if (!kxa.scorm) return;
    kxaScormSet("cmi.core.session_time", kxaSessionTime(new Date().getTime() - kxa.sessionStart));
    kxa.scorm.LMSCommit("");
}

function kxaScormFinish() {
    if (!kxa.scorm) return;
    kxaScormCommit();
    kxa.scorm.LMSFinish("");
    kxa.scorm = null;
}

// ---- SCORM interface of pages that did not come from the page writer ---------------------------
// A plain HTML page given the SCORM interface afterwards, and the CMI page of a SCORM frame
// file, load this run-time without calling kxaLoad(): their form holds the hidden field
// ID_KXA_SCORM_ENABLE (1) and ID_KXA_STANDARD_TYPE (the project type), their send button calls
// sendToLMS(), and the Netscape form finds its button with document_all().

// The element of that id, else the first of that name; null when there is none.
function document_all(id) {
    return document.getElementById(id) || document.getElementsByName(id)[0] || null;
}

// Sends a result to the LMS: the raw score, the lesson status by its 1-based number in
// KXA_LESSON_STATUS, the lesson location and the suspend data (each only when not empty), and
// the session time as measured since the session started (the sessionTime the buttons pass,
// always "00:00:00", is not used); with finish the session ends, else the values are committed.
// The session starts here when the page has none yet. False when no LMS answers or the session
// has ended.
function sendToLMS(score, sessionTime, status, location, suspendData, finish) {
    if (kxa.finished) return false;
    if (!kxa.scorm) kxaScormStart();
    if (!kxa.scorm) return false;
    kxaScormSet("cmi.core.score.raw", String(score));
    if (KXA_LESSON_STATUS[status - 1]) kxaScormSet("cmi.core.lesson_status", KXA_LESSON_STATUS[status - 1]);
    if (location) kxaScormSet("cmi.core.lesson_location", location);
    if (suspendData) kxaScormSet("cmi.suspend_data", suspendData);
    if (finish) {
        kxa.finished = true;
        kxaScormFinish();
    } else {
        kxaScormCommit();
    }
    return true;
}

// Such a page starts its session once it has loaded (a written page starts it in kxaLoad()).
window.addEventListener("load", function () {
    if (kxa.loaded || kxa.scorm) return;
    var enable = document_all("ID_KXA_SCORM_ENABLE");
    if (enable && enable.value === "1") kxaScormStart();
});
