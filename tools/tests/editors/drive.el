;;; -*- lexical-binding: t -*-
;;; Drives Emacs in batch for tools/tests/editor_clients_test.cpp: opens the
;;; description DESCRIPTION with eglot, as the settings loaded before ask;
;;; waits for the server's diagnostics, asks for the hover at
;;; HOVER_LINE:HOVER_CHARACTER, types the line "- TYPED" first when TYPED is
;;; set and waits for the diagnostics of that, saves the file, and writes
;;; what it saw as JSON to RESULT. Lexical binding: the hook on the server's
;;; notifications keeps the file it looks for after the last form, when a late
;;; notification arrives while Emacs ends.
(require 'eglot)
(require 'json)
(let* ((file (getenv "DESCRIPTION"))
       (published nil)
       (buffer (find-file file)))
  (advice-add 'eglot-handle-notification :before
              (lambda (_server method &rest params)
                (when (and (eq method 'textDocument/publishDiagnostics)
                           (equal (plist-get params :uri) (eglot--path-to-uri file)))
                  (setq published (or (plist-get params :diagnostics) [])))))
  (with-current-buffer buffer
    ;; eglot-ensure waits for a command, which a batch run never gives.
    (unless (eglot-current-server) (apply #'eglot (eglot--guess-contact)))
    (let ((wait-for-diagnostics
           (lambda ()
             (with-timeout (10 nil)
               (while (not published) (accept-process-output nil 0.02)))
             (prog1 published (setq published nil))))
          (result nil))
      (push (cons 'diagnostics (funcall wait-for-diagnostics)) result)
      (let ((hover (jsonrpc-request
                    (eglot-current-server) :textDocument/hover
                    (list :textDocument (eglot--TextDocumentIdentifier)
                          :position (list :line (string-to-number (getenv "HOVER_LINE"))
                                          :character (string-to-number
                                                      (getenv "HOVER_CHARACTER")))))))
        (push (cons 'hover (plist-get (plist-get hover :contents) :value)) result))
      (when (getenv "TYPED")
        (goto-char (point-min))
        (insert "- " (decode-coding-string (getenv "TYPED") 'utf-8) "\n")
        ;; eglot sends the change when Emacs is idle, which a batch run
        ;; never is.
        (eglot--signal-textDocument/didChange)
        (push (cons 'diagnostics_after_typing (funcall wait-for-diagnostics)) result))
      (push (cons 'encoding (symbol-name buffer-file-coding-system)) result)
      (set-buffer-modified-p t)
      (save-buffer)
      (with-temp-file (getenv "RESULT")
        (set-buffer-file-coding-system 'utf-8)
        (insert (json-encode result))))))
(kill-emacs 0)
