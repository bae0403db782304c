// Starts "scenario lsp" as the extension's client library frames messages
// (vscode-jsonrpc over the standard streams), opens the sample's train
// description with a fault and expects the fault back, then shuts it down.
// Usage: node tests/server_smoke.js SCENARIO SAMPLE_FOLDER
'use strict';

const { spawn } = require('child_process');
const fs = require('fs');
const path = require('path');
const { pathToFileURL } = require('url');
const rpc = require('vscode-jsonrpc/node');

async function main() {
  const [tool, folder] = process.argv.slice(2);
  const server = spawn(tool, ['lsp'], { stdio: ['pipe', 'pipe', 'inherit'] });
  const connection = rpc.createMessageConnection(
    new rpc.StreamMessageReader(server.stdout), new rpc.StreamMessageWriter(server.stdin));
  const file = fs.readdirSync(folder).find((name) => name.endsWith('-.txt'));
  const uri = pathToFileURL(path.resolve(folder, file)).href;
  const published = new Promise((resolve) => {
    connection.onNotification('textDocument/publishDiagnostics', (params) => {
      if (params.uri === uri && params.diagnostics.length > 0) resolve(params.diagnostics);
    });
  });
  connection.listen();
  const reply = await connection.sendRequest('initialize', { processId: null, capabilities: {} });
  if (!reply.capabilities.hoverProvider) throw new Error('no hover in the capabilities');
  connection.sendNotification('initialized', {});
  const text = fs.readFileSync(path.resolve(folder, file), 'latin1');
  // A station at 10 m: not a multiple of 50.
  const faulty = text.replace(/stazione,\s+0,/, 'stazione,       10,');
  connection.sendNotification('textDocument/didOpen', {
    textDocument: { uri, languageId: 'scenario-train', version: 1, text: faulty },
  });
  const timeout = new Promise((_, reject) =>
    setTimeout(() => reject(new Error('no diagnostics in time')), 20000));
  const diagnostics = await Promise.race([published, timeout]);
  if (diagnostics[0].code !== 'error-8') {
    throw new Error(`unexpected diagnostic: ${JSON.stringify(diagnostics[0])}`);
  }
  await connection.sendRequest('shutdown');
  connection.sendNotification('exit');
  const status = await new Promise((resolve) => server.on('exit', resolve));
  if (status !== 0) throw new Error(`the server ended with status ${status}`);
  console.log('server_smoke: scenario lsp answered the client library');
}

main().then(() => process.exit(0), (error) => {
  console.error(`server_smoke: ${error.message}`);
  process.exit(1);
});
