// Loads extension.js with a stand-in for the editor's API, opens the view of
// the sample with the extension's command (the real "scenario view" starts)
// and moves the cursor in fake editors: each pause sends one place, with the
// description (0 the line's, 1 the train's) and the line from 1, 150 ms after
// the cursor stops; a file that is no description, and a view once closed,
// send nothing.
// Usage: node tests/follow_cursor.js SCENARIO SAMPLE_FOLDER
'use strict';

const fs = require('fs');
const http = require('http');
const Module = require('module');
const path = require('path');

const [tool, sample] = process.argv.slice(2).map((p) => path.resolve(p));
if (!fs.existsSync(tool)) {
  console.log(`follow_cursor: skipped, there is no ${tool}`);
  process.exit(0);
}

// Every place the extension sends, as the view's server is asked for it.
const sent = [];
const request = http.request;
http.request = (address, ...rest) => {
  sent.push({ address: String(address), at: Date.now() });
  return request(address, ...rest);
};

// The editor's API, as far as the extension's view and its cursor use it.
const commands = new Map();
let selectionListener;
const panels = [];
const disposable = { dispose() {} };
const vscode = {
  ViewColumn: { Beside: -2 },
  Uri: { parse: (text) => ({ toString: () => text }) },
  env: { asExternalUri: async (uri) => uri },
  workspace: {
    getConfiguration: () => ({ get: (key) => (key === 'path' ? tool : undefined) }),
    onDidChangeConfiguration: () => disposable,
    createFileSystemWatcher: () => disposable,
  },
  commands: {
    registerCommand: (name, run) => { commands.set(name, run); return disposable; },
    executeCommand: async () => {},
  },
  window: {
    activeTextEditor: undefined,
    onDidChangeTextEditorSelection: (listener) => {
      selectionListener = listener;
      return disposable;
    },
    showErrorMessage: (message) => { throw new Error(message); },
    createWebviewPanel: () => {
      const closed = [];
      const panel = {
        webview: { html: '' },
        reveal() {},
        onDidDispose: (listener) => { closed.push(listener); return disposable; },
        dispose: () => closed.forEach((listener) => listener()),
      };
      panels.push(panel);
      return panel;
    },
  },
};
// The language server is tested by server_smoke.js; here it only starts.
const languageClient = {
  LanguageClient: class { async start() {} async stop() {} },
  TransportKind: { stdio: 0 },
};
const load = Module._load;
Module._load = function (name, ...rest) {
  if (name === 'vscode') return vscode;
  if (name === 'vscode-languageclient/node') return languageClient;
  return load.call(this, name, ...rest);
};
const extension = require('../extension.js');

const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

function editor(file, languageId) {
  const fsPath = path.join(sample, file);
  return { document: { languageId, uri: { scheme: 'file', fsPath } } };
}

// The cursor moves to each line (from 0, as the editor counts) at once.
function move(textEditor, lines) {
  for (const line of lines) {
    selectionListener({ textEditor, selections: [{ active: { line, character: 0 } }] });
  }
  return Date.now();
}

function fail(message) {
  throw new Error(message);
}

// What the view's server was told last, and how many places in all.
function told(address) {
  return new Promise((resolve, reject) => {
    http.get(`${address}wait?version=0&moves=0`, (answer) => {
      let body = '';
      answer.on('data', (chunk) => { body += chunk; });
      answer.on('end', () => resolve(JSON.parse(body)));
    }).on('error', reject);
  });
}

async function main() {
  const files = fs.readdirSync(sample);
  const line = editor(files.find((name) => /_linea\.txt$/i.test(name)), 'scenario-line');
  const train = editor(files.find((name) => name.endsWith('-.txt')), 'scenario-train');
  const other = editor(files.find((name) => /_rallentamenti\.txt$/i.test(name)), 'plaintext');

  await extension.activate({ subscriptions: [] });
  vscode.window.activeTextEditor = line;
  commands.get('scenario.openView')();
  if (panels.length !== 1) fail('the command opened no panel');
  const panel = panels[0];
  const started = Date.now();
  while (!panel.webview.html.includes('<iframe')) {
    if (Date.now() - started > 20000) fail(`the view did not start: ${panel.webview.html}`);
    await pause(20);
  }
  const address = panel.webview.html.match(/<iframe src="([^"]+)"/)[1];

  // Several moves, then a pause, in each description: one place per pause,
  // the last line moved to, not before the cursor has stood 150 ms.
  const pauses = [
    { textEditor: line, lines: [3, 8, 41], file: 0 },
    { textEditor: train, lines: [0, 12], file: 1 },
    { textEditor: line, lines: [0], file: 0 },
  ];
  for (const [index, { textEditor, lines, file }] of pauses.entries()) {
    const before = sent.length;
    const stopped = move(textEditor, lines);
    await pause(60);
    // Only when this test itself was not held up past the delay.
    if (Date.now() - stopped < 140 && sent.length !== before) {
      fail('a place was sent before the cursor had stood 150 ms');
    }
    await pause(500);
    const expected = `${address}go?file=${file}&line=${lines[lines.length - 1] + 1}`;
    const these = sent.slice(before).map((s) => s.address);
    if (these.length !== 1 || these[0] !== expected) {
      fail(`pause ${index + 1}: expected one ${expected}, sent ${JSON.stringify(these)}`);
    }
    const state = await told(address);
    if (state.moves !== index + 1 || state.place[0] !== file ||
        state.place[1] !== lines[lines.length - 1] + 1) {
      fail(`pause ${index + 1}: the view was told ${JSON.stringify(state)}`);
    }
  }

  // A file of the folder that is no description.
  const before = sent.length;
  move(other, [5]);
  await pause(400);
  if (sent.length !== before) fail('a file that is no description sent a place');

  // The view closed while a place waits to be sent, and moves after it.
  move(line, [20]);
  panel.dispose();
  move(train, [7]);
  await pause(400);
  if (sent.length !== before) {
    fail(`a closed view was sent ${JSON.stringify(sent.slice(before).map((s) => s.address))}`);
  }
  await extension.deactivate();
  console.log(`follow_cursor: ${pauses.length} pauses sent one place each; ` +
              'none from another file, none once the view was closed');
}

main().then(() => process.exit(0), (error) => {
  console.error(`follow_cursor: ${error.message}`);
  for (const panel of panels) panel.dispose();
  process.exit(1);
});
