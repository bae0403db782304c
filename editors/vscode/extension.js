// Starts "scenario lsp" for the line and train descriptions: the tool named
// by the scenario.path setting, or the one found on the PATH.
'use strict';

const vscode = require('vscode');
const { LanguageClient, TransportKind } = require('vscode-languageclient/node');

let client;

function toolPath() {
  const configured = vscode.workspace.getConfiguration('scenario').get('path');
  if (configured && configured.trim() !== '') return configured.trim();
  return process.platform === 'win32' ? 'scenario.exe' : 'scenario';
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
  };
  client = new LanguageClient('scenario', 'Scenario descriptions', serverOptions, clientOptions);
  try {
    await client.start();
  } catch (error) {
    vscode.window.showErrorMessage(
      `Cannot start "${command} lsp": ${error.message}. Set scenario.path to the scenario tool.`);
  }
}

async function stop() {
  if (!client) return;
  const running = client;
  client = undefined;
  await running.stop();
}

async function activate(context) {
  context.subscriptions.push(
    vscode.workspace.onDidChangeConfiguration(async (event) => {
      if (event.affectsConfiguration('scenario.path')) {
        await stop();
        await start();
      }
    }));
  await start();
}

function deactivate() {
  return stop();
}

module.exports = { activate, deactivate };
