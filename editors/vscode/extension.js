// The Vorn extension: starts vorn-lsp (the setting vorn.server.path) for .vorn files through
// the npm package vscode-languageclient.
const vscode = require('vscode');
const { LanguageClient } = require('vscode-languageclient/node');

let client;

function activate(context) {
  const command = vscode.workspace.getConfiguration('vorn').get('server.path', 'vorn-lsp');
  const server = { command, args: [] };
  client = new LanguageClient('vorn', 'Vorn', { run: server, debug: server }, {
    documentSelector: [{ scheme: 'file', language: 'vorn' }],
  });
  context.subscriptions.push({ dispose: () => client && client.stop() });
  return client.start();
}

function deactivate() {
  return client ? client.stop() : undefined;
}

module.exports = { activate, deactivate };
