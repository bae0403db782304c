-- Drives Neovim headless for tools/tests/editor_clients_test.cpp: opens the
-- description DESCRIPTION, with the language server that the settings start
-- or, without such settings, one started here from SCENARIO; waits for its
-- diagnostics, asks for the hover at HOVER_LINE:HOVER_CHARACTER, types the
-- line "- TYPED" first when TYPED is set and waits for the diagnostics of
-- that, saves the file, and writes what it saw as JSON to RESULT.
local file = vim.env.DESCRIPTION
local published = nil
local on_publish = vim.lsp.handlers['textDocument/publishDiagnostics']
vim.lsp.handlers['textDocument/publishDiagnostics'] = function(err, result, context, config)
  if result.uri == vim.uri_from_fname(file) then published = result.diagnostics end
  return on_publish(err, result, context, config)
end
vim.cmd('edit ' .. vim.fn.fnameescape(file))
local buffer = vim.api.nvim_get_current_buf()
if next(vim.lsp.buf_get_clients(buffer)) == nil then
  local client = vim.lsp.start_client({
    name = 'scenario',
    cmd = { vim.env.SCENARIO, 'lsp' },
    root_dir = vim.fn.fnamemodify(file, ':p:h'),
  })
  vim.lsp.buf_attach_client(buffer, client)
end
local function wait_for_diagnostics()
  vim.wait(10000, function() return published ~= nil end, 10)
  local diagnostics = published
  published = nil
  return diagnostics or vim.NIL
end
local result = { diagnostics = wait_for_diagnostics() }
local replies = vim.lsp.buf_request_sync(buffer, 'textDocument/hover', {
  textDocument = { uri = vim.uri_from_bufnr(buffer) },
  position = { line = tonumber(vim.env.HOVER_LINE), character = tonumber(vim.env.HOVER_CHARACTER) },
}, 10000)
result.hover = ''
for _, reply in pairs(replies or {}) do
  if reply.result and reply.result.contents then result.hover = reply.result.contents.value end
end
if vim.env.TYPED then
  vim.api.nvim_buf_set_lines(buffer, 0, 0, false, { '- ' .. vim.env.TYPED })
  result.diagnostics_after_typing = wait_for_diagnostics()
end
result.encoding = vim.bo[buffer].fileencoding
vim.cmd('write')
local out = io.open(vim.env.RESULT, 'w')
out:write(vim.fn.json_encode(result))
out:close()
vim.cmd('qall!')
