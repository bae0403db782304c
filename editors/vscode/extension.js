// Starts "scenario lsp" for the line and train descriptions: the tool named
// by the scenario.path setting (a user setting only), or the one found on the
// PATH. Its commands restart the server, apply every sure fix of the
// description, and open "scenario view" of the description's folder beside
// the editor, which then follows the cursor. The descriptions on disk are
// watched, so that the server follows the one that is not open.
'use strict';

const childProcess = require('child_process');
const http = require('http');
const path = require('path');
const vscode = require('vscode');
const { LanguageClient, TransportKind } = require('vscode-languageclient/node');

let client;
// The running "scenario view" processes and their panels, by folder.
const views = new Map();

function toolPath() {
  // The setting is machine-scoped: a workspace's settings cannot name it.
  const configured = vscode.workspace.getConfiguration('scenario').get('path');
  if (configured && configured.trim() !== '') return configured.trim();
  return process.platform === 'win32' ? 'scenario.exe' : 'scenario';
}

function isDescription(document) {
  return document && (document.languageId === 'scenario-line' ||
                      document.languageId === 'scenario-train');
}

async function start() {
  const command = toolPath();
  const serverOptions = {
    run: { command, args: ['lsp'], transport: TransportKind.stdio },
    debug: { command, args: ['lsp'], transport: TransportKind.stdio },
  };
  const clientOptions = {
    documentSelector: [
      { scheme: 'file', language: 'scenario-line' },
      { scheme: 'file', language: 'scenario-train' },
    ],
    synchronize: {
      fileEvents: vscode.workspace.createFileSystemWatcher('**/{*_linea.txt,*-.txt}'),
    },
  };
  client = new LanguageClient('scenario', 'Scenario descriptions', serverOptions, clientOptions);
  try {
    await client.start();
  } catch (error) {
    vscode.window.showErrorMessage(
      `Cannot start "${command} lsp": ${error.message}. Set scenario.path in your user ` +
      'settings to the scenario tool.');
  }
}

async function stop() {
  if (!client) return;
  const running = client;
  client = undefined;
  await running.stop();
}

async function fixAll() {
  const editor = vscode.window.activeTextEditor;
  if (!editor || !isDescription(editor.document)) return;
  await vscode.commands.executeCommand('editor.action.sourceAction',
                                       { kind: 'source.fixAll', apply: 'first' });
}

// "scenario view FOLDER --no-open" prints its address on its first line;
// the page is shown in a panel beside the editor.
function openView() {
  const editor = vscode.window.activeTextEditor;
  if (!editor || !isDescription(editor.document) || editor.document.uri.scheme !== 'file') return;
  const folder = path.dirname(editor.document.uri.fsPath);
  const open = views.get(folder);
  if (open) {
    open.panel.reveal(vscode.ViewColumn.Beside);
    return;
  }
  const view = childProcess.spawn(toolPath(), ['view', '--no-open', folder],
                                  { stdio: ['ignore', 'pipe', 'pipe'] });
  let output = '';
  const panel = vscode.window.createWebviewPanel(
    'scenarioView', `View: ${path.basename(folder)}`, vscode.ViewColumn.Beside,
    { enableScripts: true });
  panel.webview.html = page('<p>Starting scenario view...</p>', '');
  views.set(folder, { panel, view });
  view.stdout.on('data', async (chunk) => {
    output += chunk.toString();
    const found = output.match(/https?:\/\/\S+/);
    if (!found || panel.webview.html.includes('<iframe')) return;
    const open = views.get(folder);
    if (open) open.address = found[0];
    const address = (await vscode.env.asExternalUri(vscode.Uri.parse(found[0]))).toString();
    panel.webview.html = page(`<iframe src="${address}"></iframe>`, address);
  });
  view.stderr.on('data', (chunk) => { output += chunk.toString(); });
  view.on('error', (error) => {
    panel.webview.html = page(`<p>Cannot start "${toolPath()} view": ${error.message}</p>`, '');
  });
  view.on('exit', () => views.delete(folder));
  panel.onDidDispose(() => {
    views.delete(folder);
    view.kill();
  });
}

// The view of the folder shows what the line under the cursor put along
// the line: a moment after the cursor stops, the line is sent to the view's
// server (its address holds the token), which tells the page.
let followTimer;
function followCursor(event) {
  const document = event.textEditor.document;
  if (!isDescription(document) || document.uri.scheme !== 'file') return;
  const open = views.get(path.dirname(document.uri.fsPath));
  if (!open || !open.address) return;
  const file = /_linea\.txt$/i.test(document.uri.fsPath) ? 0 : 1;
  const line = event.selections[0].active.line + 1;
  clearTimeout(followTimer);
  followTimer = setTimeout(() => {
    const request = http.request(`${open.address}go?file=${file}&line=${line}`,
                                 { method: 'POST' }, (answer) => answer.resume());
    request.on('error', () => {});
    request.end();
  }, 150);
}

function page(body, frame) {
  const frames = frame ? `frame-src ${new URL(frame).origin};` : '';
  return `<!DOCTYPE html><html><head><meta charset="utf-8">
<meta http-equiv="Content-Security-Policy" content="default-src 'none'; ${frames} style-src 'unsafe-inline';">
<style>html, body, iframe { margin: 0; padding: 0; border: 0; width: 100%; height: 100vh; }</style>
</head><body>${body}</body></html>`;
}

async function activate(context) {
  context.subscriptions.push(
    vscode.workspace.onDidChangeConfiguration(async (event) => {
      if (event.affectsConfiguration('scenario.path')) {
        await stop();
        await start();
      }
    }),
    vscode.commands.registerCommand('scenario.restartServer', async () => {
      await stop();
      await start();
    }),
    vscode.commands.registerCommand('scenario.fixAll', fixAll),
    vscode.commands.registerCommand('scenario.openView', openView),
    vscode.window.onDidChangeTextEditorSelection(followCursor),
    { dispose: () => { for (const { view } of views.values()) view.kill(); } });
  await start();
}

function deactivate() {
  return stop();
}

module.exports = { activate, deactivate };
